// Replies lost, late or cut short before every move that is computed from the
// wire's position, against the controller emulator: nothing is sent from a
// position that was not read, the operator is told, the operation reports
// failure, and a late reply is never read as the answer to a later command.
#include <QRegularExpression>

#include "machine/manual_fixture.h"
#include "machine/move_wire.h"
#include "machine/sequencer_fixture.h"
#include "machine/virtual_keys.h"

namespace vm::test {
namespace {

using Fault = sim::Simulator::ReplyFault;

constexpr Fault kFaults[] = {Fault::Lost, Fault::Late, Fault::Short};

const char* Name(Fault f) {
  return f == Fault::Lost ? "lost" : f == Fault::Late ? "late" : "short";
}

// Short time-outs keep the faults quick; a late reply comes after the
// program gave up on it, well inside the quiet time it then waits for.
void QuickFaults(sim::Simulator& sim) {
  SetReadTimeoutMs(300);
  sim.SetLateBy(450);
}

class LinkFaultsTest : public ManualTest {
 protected:
  void SetUp() override {
    ManualTest::SetUp();
    QuickFaults(sim);
  }
  // Where the emulated wire stands (1/100 mm).
  std::pair<std::int64_t, std::int64_t> Wire() {
    return sim.With([](sim::Controller& c) {
      const auto p = c.CurrentPosition(sim::Controller::Clock::now());
      return std::make_pair(p.x, p.y);
    });
  }
  int ModelStatus() {
    return sim.With([](sim::Controller& c) { return c.Status(sim::Controller::Clock::now()); });
  }
  bool AnyRelay() {
    return sim.With([](sim::Controller& c) { return c.Relay(1) || c.Relay(2) || c.Relay(3); });
  }
  int UnreadMoves() {
    return sim.With([](sim::Controller& c) { return c.MovesFromUnreadPosition(); });
  }
  // The last position known to the program is not where the wire stands.
  void StalePosition() {
    PlotState.X = 0;
    PlotState.Y = 0;
  }
};

TEST_F(LinkFaultsTest, AFaultyReplyNeverShiftsTheRepliesThatFollow) {
  SetMachine(123456, 65432, 0, true);
  Command(Bytes({'R', 1, 2}));  // a status with more than one bit set
  for (Fault f : kFaults) {
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(testing::Message() << Name(f) << " round " << round);
      sim.FaultReplies('E', f);
      EXPECT_FALSE(ReadPosition());
      // The late reply comes while the next exchange waits for a quiet line:
      // the status is the controller's, not a byte of the position.
      ReadStatus();
      EXPECT_FALSE(LinkFailed());
      EXPECT_EQ(PlotState.Status, ModelStatus());
      ASSERT_TRUE(ReadPosition());
      EXPECT_EQ(PlotState.X, 123456);
      EXPECT_EQ(PlotState.Y, 65432);
      ReadPower();
      EXPECT_EQ(PlotState.PowerChannel, 1);
    }
  }
  EXPECT_EQ(sim.FaultsInjected(), 6);
}

TEST_F(LinkFaultsTest, WhileTheLinkIsDownOnlyTheStatusQueryAndWhatMakesItSaferAreWritten) {
  Command(Bytes({'R', 1, 3}));
  sim.FaultReplies('X', Fault::Lost);
  ReadStatus();
  ASSERT_TRUE(LinkFailed());
  ClearCommands();
  Command(Bytes({'R', 1, 2}));
  Command(Bytes({'F', 1}));
  Command("G");
  EXPECT_EQ(SerialState.LastError, kReadTimedOut);
  Command(Bytes({'R', 0, 3}));
  StopMotion();
  // The heating off and "Y" went out; the relay on, the slot and "G" did
  // not, and the status query after the stop found the link again.
  EXPECT_EQ(Commands(), (std::vector<QByteArray>{Bytes({'R', 0, 3}), "Y", "X"}));
  EXPECT_FALSE(LinkFailed());
  EXPECT_FALSE(AnyRelay());
}

// The case of the report: last good read (0, 0), the wire at (1000, 500) mm,
// the point (200, 200) mm.
TEST_F(LinkFaultsTest, GoToPointMovesOnlyFromAPositionReadJustBefore) {
  for (Fault f : kFaults) {
    SCOPED_TRACE(Name(f));
    SetMachine(100000, 50000, 0, true);
    StalePosition();
    messages.requests.clear();
    ClearCommands();
    sim.FaultReplies('E', f);
    EXPECT_FALSE(ster().gotopoint(true, 0, 200, 200, 0));
    EXPECT_TRUE(Moves().empty());
    EXPECT_EQ(Wire(), std::make_pair(std::int64_t(100000), std::int64_t(50000)));
    EXPECT_TRUE(Shown().contains(Tr("Control", "pozycjaNieznana"))) << Shown().join('\n').toStdString();
  }
  // With the link whole again the wire goes where it was sent.
  messages.requests.clear();
  EXPECT_TRUE(ster().gotopoint(true, 0, 200, 200, 0));
  EXPECT_EQ(Wire(), std::make_pair(std::int64_t(20000), std::int64_t(20000)));
  EXPECT_EQ(UnreadMoves(), 0);
  EXPECT_TRUE(messages.requests.isEmpty());
}

TEST_F(LinkFaultsTest, JogRunsToTheEndOfTravelOnlyFromAPositionReadJustBefore) {
  for (Fault f : kFaults) {
    SCOPED_TRACE(Name(f));
    SetMachine(400000, 200000, 0, true);
    StalePosition();
    ClearCommands();
    sim.FaultReplies('E', f);
    ster().OnKeyDown(kKeyRight);
    ster().OnKeyUp(kKeyRight);
    EXPECT_TRUE(Moves().empty());
    // Nothing was heated for a jog that did not start.
    EXPECT_FALSE(AnyRelay());
  }
  ClearCommands();
  ster().OnKeyDown(kKeyRight);
  ASSERT_EQ(Moves().size(), 1u);
  EXPECT_EQ(Moves()[0].dx, 480000 - 400000);  // to the end of travel, not 4800 mm
  ster().OnKeyUp(kKeyRight);
  EXPECT_EQ(UnreadMoves(), 0);
}

TEST_F(LinkFaultsTest, MoveWireSendsNothingFromAPositionItCouldNotRead) {
  std::vector<ModalResult> closed;
  przesun().hooks.Close = [&](ModalResult r) { closed.push_back(r); };
  przesun().Przesun.SetItemIndex(0);
  przesun().delta_x.SetValue(200);
  przesun().delta_y.SetValue(200);
  przesun().delta_z.SetValue(0);
  for (Fault f : kFaults) {
    SCOPED_TRACE(Name(f));
    SetMachine(100000, 50000, 0, true);
    StalePosition();
    ClearCommands();
    messages.requests.clear();
    sim.FaultReplies('E', f);
    przesun().WykonajClick();
    EXPECT_TRUE(Moves().empty());
    EXPECT_FALSE(AnyRelay());
    // The dialog stays open: the move was not made.
    EXPECT_TRUE(closed.empty());
    EXPECT_TRUE(Shown().contains(Tr("Control", "pozycjaNieznana")));
  }
  ResetPrzesun();
}

// A pause reads where the job stopped; without that position it neither
// retreats nor remembers a return point, and Continue then moves nothing.
// In every work mode the pause leaves every heating channel off.
TEST_F(LinkFaultsTest, PauseRetreatsAndContinueReturnsOnlyFromPositionsRead) {
  struct Case {
    int mode, stolik;
    int heated;  // channel the job heats
  };
  for (const Case& c : {Case{0, 0, 3}, Case{0, 1, 3}, Case{1, 0, 1}, Case{2, 0, 1}}) {
    for (Fault f : {Fault::None, Fault::Lost, Fault::Late, Fault::Short}) {
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << " table " << c.stolik << " "
                                      << (f == Fault::None ? "whole" : Name(f)));
      Dlgkonfig().Mode.SetItemIndex(c.mode);
      Dlgkonfig().StolikSwitch.SetItemIndex(c.stolik);
      RotaryOnTable = false;
      RotaryStartX = 500;
      RotaryStartY = 1500;
      SetMachine(100000, 50000, 0, true);
      StartLongJob();
      // The job's move keeps its real-time length; the retreat runs fast.
      sim.With([](sim::Controller& ctl) { ctl.SetSpeedUp(1000); });
      Command(Bytes({'R', 1, c.heated}));
      ClearCommands();
      messages.requests.clear();
      if (f != Fault::None) sim.FaultReplies('E', f);
      const bool paused = ster().wstrzymaj();
      EXPECT_EQ(paused, f == Fault::None);
      EXPECT_FALSE(AnyRelay());
      EXPECT_EQ(UnreadMoves(), 0);
      if (f != Fault::None) {
        EXPECT_TRUE(Moves().empty());
        EXPECT_TRUE(Shown().contains(Tr("Control", "pozycjaNieznana")));
        // Turning and rotary cutting return to the pause point first: with
        // none read, Continue neither moves nor continues.
        ClearCommands();
        ster().kontynuuj();
        if (c.mode <= 1) {
          EXPECT_TRUE(Moves().empty());
          EXPECT_FALSE(HasCommand("K"));
        }
      }
      sim.With([](sim::Controller& ctl) { ctl.Receive('C', sim::Controller::Clock::now()); });
      sim.With([](sim::Controller& ctl) { ctl.SetSpeedUp(1000); });
      ReadStatus();
    }
  }
}

class SequencerFaultsTest : public SequencerTest {
 protected:
  void SetUp() override {
    SequencerTest::SetUp();
    QuickFaults(sim);
  }
};

TEST_F(SequencerFaultsTest, PlainCutPlacementIsCheckedOnlyAgainstAPositionRead) {
  for (Fault f : kFaults) {
    SCOPED_TRACE(Name(f));
    projects.clear();
    messages.requests.clear();
    // The wire stands 10 mm from the left end; the last known position says
    // 1000 mm, where the project would fit.
    sim.With([](sim::Controller& c) { c.SetPosition(1000, 100000, 0); });
    PlotState.X = 100000;
    PlotState.Y = 100000;
    AddPrepared({Rect(0, 0, 4000, 4000)}, 2);
    ClearCommands();
    sim.FaultReplies('E', f);
    EXPECT_FALSE(CutSequencer().Start1Click());
    const QStringList cmds = Cmds();
    EXPECT_EQ(Count(cmds, "Q") + Count(cmds, "C") + Count(cmds, "G"), 0);
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_TRUE(MessageKeys().contains(Tr("Control", "pozycjaNieznana")));
    EXPECT_TRUE(ster().Polling());
  }
}

// Started while the wire still moves: the plain cut is placed where the wire
// stops, which is where the job starts.
TEST_F(SequencerFaultsTest, PlainCutIsPlacedWhereTheMovingWireStops) {
  sim.With([](sim::Controller& c) {
    c.SetPosition(100000, 100000, 0);
    c.SetSpeedUp(200);
  });
  AddPrepared({Rect(0, 0, 4000, 4000)}, 2);
  StartMoveX(379000);  // to 10 mm from the right end, half a second
  ClearCommands();
  EXPECT_FALSE(CutSequencer().Start1Click());
  EXPECT_EQ(MessageKeys(), QStringList{Tr("Main_window", "projektPozaObszaremMaszyny")});
  EXPECT_EQ(Count(Cmds(), "G") + Count(Cmds(), "C"), 0);
}

TEST_F(SequencerFaultsTest, MoveToTheStartIsComputedOnlyFromAPositionRead) {
  for (Fault f : kFaults) {
    SCOPED_TRACE(Name(f));
    projects.clear();
    messages.requests.clear();
    ResetDlgkonfig();
    Dlgkonfig().Mode.SetItemIndex(1);
    Dlgkonfig().Xstolika.SetValue(1000);
    Dlgkonfig().Ystolika.SetValue(200);
    Dlgkonfig().Srednicamaterialu.SetValue(100);
    sim.With([](sim::Controller& c) {
      c.Receive('C', sim::Controller::Clock::now());
      c.SetPosition(300000, 100000, 0);
    });
    TMDIChild& w = AddProject({Rect(-4000, 0, 0, 4000)});
    w.HorizontalAxis = false;
    // The position before the moves to the start is the one that fails.
    SetTransmissionShowHandler([this, f](Ttransmisja& t) {
      captions << t.Caption;
      const ModalResult r = t.RunModal();
      sim.FaultReplies('E', f);
      PlotState.X = 0;
      return r;
    });
    ClearCommands();
    EXPECT_FALSE(CutSequencer().Start1Click());
    const QStringList cmds = Cmds();
    EXPECT_TRUE(cmds.filter(QRegularExpression("^A ")).isEmpty()) << cmds.join(", ").toStdString();
    EXPECT_EQ(Count(cmds, "G"), 0);
    EXPECT_TRUE(MessageKeys().contains(Tr("Control", "ploterBrakLacznosci")));
  }
}

}  // namespace
}  // namespace vm::test
