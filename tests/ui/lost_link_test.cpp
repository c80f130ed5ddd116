// A lost machine link through the real windows: every command the operator
// gives while the controller is away says that the machine is not connected,
// and the port is opened again by the next command, or by Configuration > OK
// with the same port, once the controller is back.
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "drawing/definicje.h"
#include "machine/manual_fixture.h"
#include "machine/ui/manual_window.h"
#include "machine/ui/operator_commands.h"
#include "shell/ui/konfig_dialog.h"
#include "shell/ui/main_window.h"

namespace vm::test {
namespace {

class LostLinkTest : public ManualTest {
 protected:
  void SetUp() override {
    ManualTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    ExeDir = dir.path() + "/";
    main = std::make_unique<ui::TMainForm>();
    main->TranslateForm();
    settings = new ui::TDlgkonfigDialog(Dlgkonfig(), main.get());
    main->SetSettingsDialog(settings);
    main->commands.ManualControl = [] { sterowanieClick(); };
    ClosePort();  // the panel's creation opens it
    panel = new ui::ManualWindow(ster(), main.get());
    ui::WatchOperatorCommands(main.get());
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
  }
  void TearDown() override {
    main.reset();
    ManualTest::TearDown();
  }
  // The controller comes back on the same port name.
  void ControllerBack() {
    sim.Stop();
    QString error;
    ASSERT_TRUE(sim.Start(&error)) << error.toStdString();
    qputenv("VM_COM1", sim.SlavePath().toLocal8Bit());
    sim.With([](sim::Controller& c) { c.SetSpeedUp(1000); });
  }
  int NotConnected() const {
    int n = 0;
    for (const MessageRequest& r : messages.requests)
      n += r.text == Tr("Control", "ploterBrakLacznosci");
    return n;
  }
  // Lets the events run, longer than a key's repeat interval: the next
  // press of the same key is a new one.
  static void Settle() { QTest::qWait(100); }

  QTemporaryDir dir;
  std::unique_ptr<ui::TMainForm> main;
  ui::TDlgkonfigDialog* settings = nullptr;
  ui::ManualWindow* panel = nullptr;
};

TEST_F(LostLinkTest, EveryRefusedCommandSaysSoAndTheNextCommandOpensThePortAgain) {
  sim.HangUp();
  Settle();  // the panel's poll may find the lost line first, and say so
  // F5 (manual control) twice: each refusal is told.
  for (int press = 1; press <= 2; ++press) {
    main->activateWindow();
    Settle();
    const int told = NotConnected();
    QTest::keyClick(main.get(), Qt::Key_F5);
    Settle();
    EXPECT_EQ(NotConnected(), told + 1);
    EXPECT_TRUE(panel->isVisible());
    panel->hide();
  }
  // A jog key in the panel, twice: told each time.
  panel->show();
  panel->activateWindow();
  Settle();
  const int before = NotConnected();
  for (int press = 1; press <= 2; ++press) {
    QTest::keyPress(panel, Qt::Key_Right);
    QTest::keyRelease(panel, Qt::Key_Right);
    Settle();
    EXPECT_EQ(NotConnected(), before + press);
  }
  EXPECT_FALSE(PortIsOpen());

  // The controller is back: the next command opens the port and reaches it.
  ControllerBack();
  ClearCommands();
  const int told = NotConnected();
  QTest::keyPress(panel, Qt::Key_Right);
  EXPECT_TRUE(PortIsOpen());
  EXPECT_EQ(CountOf("A"), 1);
  QTest::keyRelease(panel, Qt::Key_Right);
  Settle();
  EXPECT_EQ(CountOf("Y"), 1);
  EXPECT_EQ(NotConnected(), told);
}

TEST_F(LostLinkTest, ConfigurationOkWithTheSamePortOpensItAgain) {
  sim.HangUp();
  ReadStatus();
  ASSERT_FALSE(PortIsOpen());
  ControllerBack();
  QTimer::singleShot(0, [this] {
    QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  });
  main->KonfiguracjaClick();
  // On failure, the error of the opening says why the port stayed shut.
  ASSERT_TRUE(PortIsOpen()) << "last error " << SerialState.LastError;
  ReadStatus();
  EXPECT_FALSE(LinkFailed()) << "last error " << SerialState.LastError;
}

}  // namespace
}  // namespace vm::test
