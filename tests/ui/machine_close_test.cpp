// Closing the main window while the program waits for the machine to move:
// the machine is stopped as a key or click would stop it, nothing further is
// started (no move, no "G", no "K", no next homing axis), and the program is
// marked closing. Each machine wait of the sequencer and of the manual
// control window, against the controller emulator.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimer>
#include <functional>

#include "drawing/definicje.h"
#include "machine/ploter.h"
#include "machine/sequencer_fixture.h"
#include "machine/ui/event_abort_probe.h"
#include "shell/konfig.h"
#include "shell/ui/main_window.h"
#include "support/wait_for.h"

namespace vm::test {
namespace {

class MachineCloseTest : public SequencerTest {
 protected:
  void SetUp() override {
    SequencerTest::SetUp();
    const auto probe = [] { return std::make_unique<ui::EventAbortProbe>(); };
    SetWaitProbeFactory(probe);
    ster().hooks.MakeAbortProbe = probe;
    CutSequencer().hooks.MakeAbortProbe = probe;
    Dlgkonfig().CzasRozgrzewania.SetValue(0);
    Dlgkonfig().Pauza_w_kacie.SetValue(0);
  }
  void TearDown() override {
    SetWaitProbeFactory(nullptr);
    SequencerTest::TearDown();
  }
  // Real-time motion: a move of some hundred mm takes seconds.
  void SlowMachine() {
    sim.With([](sim::Controller& c) { c.SetSpeedUp(1); });
  }
  // The main window is closed once the machine has been moving for a while.
  void CloseMainWindowDuringTheWait(ui::TMainForm& form) {
    form.show();
    QTimer::singleShot(300, &form, [&form] { form.close(); });
  }
  // The commands received from the first one that begins with `from` on.
  QStringList CommandsFrom(const QString& from) {
    const QStringList cmds = Cmds();
    for (int i = 0; i < cmds.size(); ++i) {
      if (cmds[i].startsWith(from)) return cmds.mid(i);
    }
    return {};
  }
  static int Moves(const QStringList& cmds) {
    return int(cmds.filter(QRegularExpression("^A ")).size());
  }
  // One move went out and was stopped; no move and no "G" followed.
  void ExpectOneMoveStopped() {
    const QStringList after = CommandsFrom("A ");
    EXPECT_EQ(Moves(after), 1) << Cmds().join(", ").toStdString();
    EXPECT_TRUE(after.contains("Y"));
    EXPECT_EQ(Count(Cmds(), "G"), 0);
  }
  bool AnyRelay() {
    return sim.With([](sim::Controller& c) { return c.Relay(1) || c.Relay(2) || c.Relay(3); });
  }
};

TEST_F(MachineCloseTest, GoToPoint) {
  SlowMachine();
  ui::TMainForm form;
  CloseMainWindowDuringTheWait(form);
  ClearCommands();
  EXPECT_FALSE(ster().gotopoint(true, 0, 1000, 100, 0));
  ExpectOneMoveStopped();
  EXPECT_TRUE(AppClosing);
  EXPECT_FALSE(form.isVisible());
  // The wire stopped short of the point.
  EXPECT_LT(sim.With([](sim::Controller& c) {
              return c.CurrentPosition(sim::Controller::Clock::now()).x;
            }),
            90000);
}

TEST_F(MachineCloseTest, SequencerMoveToTheStart) {
  Dlgkonfig().Mode.SetItemIndex(1);
  Dlgkonfig().Xstolika.SetValue(1000);
  Dlgkonfig().Ystolika.SetValue(1000);
  Dlgkonfig().Srednicamaterialu.SetValue(100);
  TMDIChild& w = AddProject({Rect(-4000, 0, 0, 4000)});
  w.HorizontalAxis = false;
  ui::TMainForm form;
  // The machine slows down once the job is in its buffer.
  SetTransmissionShowHandler([&](Ttransmisja& t) {
    const ModalResult r = t.RunModal();
    SlowMachine();
    CloseMainWindowDuringTheWait(form);
    return r;
  });
  ClearCommands();
  EXPECT_FALSE(CutSequencer().Start1Click());
  ExpectOneMoveStopped();
  EXPECT_TRUE(AppClosing);
}

TEST_F(MachineCloseTest, Homing) {
  SlowMachine();
  sim.With([](sim::Controller& c) {
    c.SetHomed(false);
    c.SetPosition(300000, 100000, 0);
  });
  ui::TMainForm form;
  CloseMainWindowDuringTheWait(form);
  ClearCommands();
  ster().bazujClick();
  const QStringList cmds = Cmds();
  EXPECT_TRUE(cmds.contains("B 49"));
  EXPECT_FALSE(cmds.contains("B 50"));  // the next axis does not start
  EXPECT_TRUE(CommandsFrom("B 49").contains("Y"));
}

TEST_F(MachineCloseTest, PauseRetreatAndContinueReturn) {
  Dlgkonfig().Mode.SetItemIndex(0);
  Dlgkonfig().StolikSwitch.SetItemIndex(0);
  RotaryStartY = 2000;
  // A job that runs long enough to be paused.
  QByteArray move;
  std::int32_t count = 0;
  EncodeMove(1, 10000, 0, move, count, 0);
  move[0] = 'a';
  SendCommandSilently("C");
  ReadAck();
  SendString(QByteArray("r\x01\x03", 3) + move + QByteArray("p\xfa", 2).repeated(200));
  ASSERT_TRUE(WaitFor([&] { return JobBuffer().size() == 202; }));
  SlowMachine();
  SendCommandSilently("G");
  ReadAck();
  {
    ui::TMainForm form;
    CloseMainWindowDuringTheWait(form);
    ClearCommands();
    // The retreat up to the start height is under way when the window closes.
    EXPECT_FALSE(ster().wstrzymaj());
    ExpectOneMoveStopped();
    EXPECT_FALSE(AnyRelay());
  }
  // Continue after the program began to close starts nothing.
  ClearCommands();
  ster().kontynuuj();
  EXPECT_EQ(Moves(Cmds()), 0);
  EXPECT_FALSE(Cmds().contains("K"));
  EXPECT_FALSE(Cmds().contains("G"));
}

// The waits for a machine still moving from an earlier command: before the
// sequencer clears the controller, and before a jog starts.
TEST_F(MachineCloseTest, WaitsForAMachineStillMoving) {
  struct Case {
    const char* what;
    std::function<void()> run;
    QString mustNotFollow;
  };
  Dlgkonfig().Mode.SetItemIndex(2);
  AddPrepared({Rect(0, 0, 4000, 4000)}, 2);
  const Case cases[] = {
      {"clearing before a plain cut", [] { CutSequencer().Start1Click(); }, "C"},
      {"a jog key", [] { ster().OnKeyDown(39); }, "A "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetDrawingGlobals();
    sim.With([](sim::Controller& ctl) {
      ctl.SetSpeedUp(1000);
      ctl.SetPosition(100000, 100000, 0);
    });
    SlowMachine();
    StartMoveX(100000);
    ui::TMainForm form;
    CloseMainWindowDuringTheWait(form);
    ClearCommands();
    c.run();
    const QStringList cmds = Cmds();
    EXPECT_TRUE(cmds.contains("Y")) << cmds.join(", ").toStdString();
    EXPECT_TRUE(CommandsFrom("Y").filter(QRegularExpression("^" + c.mustNotFollow)).isEmpty())
        << cmds.join(", ").toStdString();
    EXPECT_EQ(Count(cmds, "G"), 0);
    EXPECT_TRUE(AppClosing);
    ster().OnKeyUp(39);
    StopMotion();
  }
}

// The serial cut's move to its approach point, before the heating.
TEST_F(MachineCloseTest, SerialCutApproach) {
  Dlgkonfig().Mode.SetItemIndex(3);
  Dlgkonfig().Xstolika.SetValue(2000);
  Dlgkonfig().Ystolika.SetValue(1000);
  AddPrepared({Rect(0, 0, 4000, 4000)}, 3, 0);
  SlowMachine();
  ui::TMainForm form;
  CloseMainWindowDuringTheWait(form);
  ClearCommands();
  EXPECT_FALSE(CutSequencer().Start1Click());
  ExpectOneMoveStopped();
  EXPECT_TRUE(captions.isEmpty());  // no pass transmitted
  EXPECT_FALSE(AnyRelay());
}

}  // namespace
}  // namespace vm::test
