// The manual control window widget against the controller emulator: keys and
// jog buttons reach the logic (a held key's repeats do not stop the jog, even
// when a repeat's release comes unmarked), the bars follow the logic and grow
// upwards, the window (Close button or Escape) stays open while a turntable
// slows, the dialogs it opens hand the activation back to it so that its
// poll shows the wire's true position, and it opens clear of the main
// window's menu and tool buttons.
#include "machine/ui/manual_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "machine/base_points.h"
#include "machine/manual_fixture.h"
#include "machine/move_wire.h"
#include "machine/ui/base_points_dialog.h"
#include "machine/ui/move_wire_dialog.h"
#include "shell/ui/fltedit_widget.h"
#include "drawing/rounding.h"
#include "machine/virtual_keys.h"
#include "shell/interfejs.h"

namespace vm::test {
namespace {

// True as soon as `done()` holds while the events run; false when it still
// does not after a generous deadline.
template <typename F>
bool Eventually(F&& done) {
  for (int i = 0; i < 1000 && !done(); ++i) QTest::qWait(5);
  return done();
}

class ManualWindowTest : public ManualTest {
 protected:
  void SetUp() override {
    ManualTest::SetUp();
    ClosePort();  // the window's creation opens it
    window = std::make_unique<ui::ManualWindow>(ster());
  }
  void TearDown() override {
    window.reset();
    ManualTest::TearDown();
  }

  void Key(QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(window.get(), &e);
  }
  void Mouse(const char* control, QEvent::Type type, Qt::MouseButton button,
             Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(2, 2), QPointF(2, 2), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(window->control(QString::fromLatin1(control)), &e);
  }

  std::unique_ptr<ui::ManualWindow> window;
};

TEST_F(ManualWindowTest, HeldKeyJogsUntilItsRealRelease) {
  EXPECT_TRUE(PortIsOpen());
  sim.With([](sim::Controller& c) { c.SetHomed(true); });
  ClearCommands();
  QTest::keyPress(window.get(), Qt::Key_Right);
  EXPECT_EQ(CountOf("A"), 1);
  // The repeats of a held key come as release and press pairs, marked ...
  Key(QEvent::KeyRelease, Qt::Key_Right, true);
  Key(QEvent::KeyPress, Qt::Key_Right, true);
  // ... or not: a release at once followed by a press of the same key.
  for (int repeat = 0; repeat < 5; ++repeat) {
    QTest::keyRelease(window.get(), Qt::Key_Right);
    QTest::keyPress(window.get(), Qt::Key_Right);
  }
  QTest::qWait(100);  // longer than any repeat interval: nothing follows
  EXPECT_EQ(CountOf("Y"), 0);
  EXPECT_EQ(CountOf("A"), 1);
  EXPECT_TRUE(Machine.JogActive);
  // The real release: no press follows, and the motion stops.
  QTest::keyRelease(window.get(), Qt::Key_Right);
  EXPECT_TRUE(Eventually([&] { return CountOf("Y") == 1; }));
  EXPECT_FALSE(Machine.JogActive);
  EXPECT_EQ(CountOf("A"), 1);

  // Another key right after a release does not hide the release.
  ClearCommands();
  QTest::keyPress(window.get(), Qt::Key_Left);
  QTest::keyRelease(window.get(), Qt::Key_Left);
  QTest::keyPress(window.get(), Qt::Key_Up);
  EXPECT_EQ(CountOf("Y"), 1);
  EXPECT_EQ(CountOf("A"), 2);
  QTest::keyRelease(window.get(), Qt::Key_Up);
  EXPECT_TRUE(Eventually([&] { return CountOf("Y") == 2; }));
}

TEST_F(ManualWindowTest, JogButtonsMoveWithTheLeftButtonAlone) {
  ClearCommands();
  Mouse("kr", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(CountOf("A"), 0);
  Mouse("kr", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(CountOf("A"), 1);
  Mouse("kr", QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(CountOf("Y"), 1);
}

TEST_F(ManualWindowTest, BarsAndLabelsFollowTheLogic) {
  auto* speed = static_cast<QScrollBar*>(window->control("VScroll"));
  ster().VScroll.SetPosition(1234);
  EXPECT_EQ(static_cast<QLabel*>(window->control("speedlabel"))->text(), QStringLiteral("1230"));
  // The operator's key on the bar sets the speed.
  ster().VScroll.SetPosition(510);
  QTest::keyClick(speed, Qt::Key_Down);
  EXPECT_EQ(ster().VScroll.Position, 500);
  const int slot = sim.With([](sim::Controller& c) { return c.ActiveSlot(); });
  EXPECT_EQ(sim.With([&](sim::Controller& c) { return c.SlotPeriod(slot); }), 1600);

  StartLongJob();
  ster().Timer1Timer();
  EXPECT_FALSE(window->control("ku")->isEnabled());
  EXPECT_FALSE(window->control("Bazuj")->isEnabled());
  EXPECT_TRUE(window->control("kstop")->isEnabled());
}

// Up means more on both bars: the arrow keys, a click above or below the
// thumb, and the thumb itself stands higher for more.
TEST_F(ManualWindowTest, BarsGrowUpwardsForKeysAndClicks) {
  window->resize(400, 400);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  struct Bar {
    const char* name;
    TScrollBarModel& model;
    int start, single, page;
  };
  for (const Bar& b : {Bar{"PScroll", ster().PScroll, 54, 1, 10},
                       Bar{"VScroll", ster().VScroll, 2000, 10, 100}}) {
    SCOPED_TRACE(b.name);
    auto* bar = static_cast<QScrollBar*>(window->control(b.name));
    ASSERT_GT(bar->height(), 60);
    b.model.SetPosition(b.start);
    QTest::keyClick(bar, Qt::Key_Up);
    EXPECT_EQ(b.model.Position, b.start + b.single);
    QTest::keyClick(bar, Qt::Key_Down);
    QTest::keyClick(bar, Qt::Key_Down);
    EXPECT_EQ(b.model.Position, b.start - b.single);

    b.model.SetPosition(b.start);
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    opt.subControls = QStyle::SC_All;
    const QRect thumb =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    // More is the upper end.
    const int before = thumb.center().y();
    b.model.SetPosition(b.start + b.page);
    window->Refresh();
    opt.sliderPosition = opt.sliderValue = bar->value();
    EXPECT_LT(bar->style()
                  ->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar)
                  .center()
                  .y(),
              before);
    b.model.SetPosition(b.start);
    window->Refresh();

    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, thumb.top() - 3));
    EXPECT_EQ(b.model.Position, b.start + b.page);
    b.model.SetPosition(b.start);
    window->Refresh();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      QPoint(bar->width() / 2, thumb.bottom() + 3));
    EXPECT_EQ(b.model.Position, b.start - b.page);
  }
  // The power reached the machine as the bar shows it.
  EXPECT_EQ(sim.With([](sim::Controller& c) { return c.PowerLevel(PlotState.PowerChannel); }),
            Round(ster().PScroll.Position * 255 / 100.0));
}

TEST_F(ManualWindowTest, PollSkipsItsTurnWhenTheOperatorsInputWaits) {
  QApplication::processEvents();
  ClearCommands();
  QCoreApplication::postEvent(window.get(),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
  ster().Timer1Timer();
  EXPECT_TRUE(Commands().empty());
  ster().Timer1Timer();
  EXPECT_FALSE(Commands().empty());
}

TEST_F(ManualWindowTest, WindowStaysOpenWhileTheTurntableSlowsDown) {
  Dlgkonfig().Heavy.SetChecked(true);
  window->show();
  Key(QEvent::KeyPress, Qt::Key_PageUp);
  Key(QEvent::KeyRelease, Qt::Key_PageUp);
  // The release takes effect once no repeat of the key follows it.
  EXPECT_TRUE(Eventually([&] { return ster().Decelerating(); }));
  EXPECT_FALSE(window->close());
  Key(QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_TRUE(window->isVisible());
  // The ramp down takes a second of ticks; a ramp that never ends fails here
  // instead of hanging the suite.
  for (int tick = 0; tick < 100 && ster().Decelerating(); ++tick) ster().Timer1Timer();
  ASSERT_FALSE(ster().Decelerating());
  EXPECT_TRUE(window->close());

  // Escape is the key of the Close button.
  window->show();
  Key(QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(ManualWindowTest, RightToLeftMirrorsOnlyTheSpeedAndPowerGroupsNotTheJogPad) {
  // As the main window sets it for a right-to-left language.
  Interfejs()->SetRightToLeft(true);
  qApp->setLayoutDirection(Qt::RightToLeft);
  window.reset();  // its end closes the port: before the new one opens it
  window = std::make_unique<ui::ManualWindow>(ster());
  window->resize(window->sizeHint());
  window->layout()->activate();
  const auto x = [&](const char* name) { return window->control(name)->geometry().center().x(); };
  // +X stays right of STOP and -X left of it, as the machine's axis runs.
  EXPECT_LT(x("kl"), x("kstop"));
  EXPECT_LT(x("kstop"), x("kr"));
  EXPECT_EQ(window->control("kr")->layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(window->control("Szybkosc")->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(window->control("moc")->layoutDirection(), Qt::RightToLeft);
  // The left-hand button still moves X negative.
  sim.With([](sim::Controller& c) {
    c.SetHomed(true);
    c.SetPosition(100000, 100000, 0);
  });
  (void)ReadPosition();  // as the poll keeps it
  ClearCommands();
  Mouse("kl", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  Mouse("kl", QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  const auto moves = Moves();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_LT(moves[0].dx, 0);
  qApp->setLayoutDirection(Qt::LeftToRight);
  Interfejs()->SetRightToLeft(false);
}

// The panel inside a main window, as the program holds it: the dialogs it
// opens are owned by the main window.
class ManualPanelTest : public ManualTest {
 protected:
  void SetUp() override {
    ManualTest::SetUp();
    ResetPrzesun();
    ResetPunkty_bazowe();
    ASSERT_TRUE(dir.isValid());
    ExeDir = dir.path() + "/";
    main = std::make_unique<QMainWindow>();
    main->menuBar()->addMenu(QStringLiteral("&File"));
    main->addToolBar(QStringLiteral("tools"))->addAction(QStringLiteral("Open"));
    main->setCentralWidget(new QWidget);
    main->resize(1000, 700);
    main->show();
    ClosePort();  // the panel's creation opens it
    window = new ui::ManualWindow(ster(), main.get());
    moveWire = new ui::MoveWireDialog(przesun(), main.get());
    basePoints = new ui::BasePointsDialog(Punkty_bazowe(), main.get());
    // When a dialog closes, the window system gives the activation to the
    // dialog's owner, the main window.
    ster().hooks.ShowMoveDialog = [this] {
      moveWire->exec();
      main->activateWindow();
    };
    ster().hooks.ShowBasePoints = [this] {
      basePoints->exec();
      main->activateWindow();
    };
    Punkty_bazowe().hooks.GoToPoint = [](bool wait, std::uint8_t slot, double x, double y,
                                         double z) { return ster().gotopoint(wait, slot, x, y, z); };
  }
  void TearDown() override {
    main.reset();
    ResetPunkty_bazowe();
    ResetPrzesun();
    ManualTest::TearDown();
  }
  // Presses `key` in the focused widget of the modal dialog once it runs.
  // A dialog still open afterwards (its command refused, say on a failed
  // link) is closed, so the test fails on its checks instead of waiting.
  static void WhenModal(Qt::Key key) {
    QTimer::singleShot(0, [key] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, key);
      CloseIfStillOpen(modal);
    });
  }
  static void CloseIfStillOpen(QWidget* modal) {
    QTimer::singleShot(0, [dialog = QPointer<QDialog>(qobject_cast<QDialog*>(modal))] {
      if (dialog && dialog->isVisible()) dialog->reject();
    });
  }
  QString Shown(const char* label) {
    return static_cast<QLabel*>(window->control(QString::fromLatin1(label)))->text();
  }

  QTemporaryDir dir;
  std::unique_ptr<QMainWindow> main;
  ui::ManualWindow* window = nullptr;
  ui::MoveWireDialog* moveWire = nullptr;
  ui::BasePointsDialog* basePoints = nullptr;
};

TEST_F(ManualPanelTest, OpensBelowTheMenuAndToolButtons) {
  ster().hooks.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  const QWidget* tools = main->findChild<QToolBar*>();
  const int toolsBottom = tools->mapToGlobal(QPoint(0, tools->height())).y();
  EXPECT_GE(window->frameGeometry().top(), toolsBottom);
  EXPECT_GE(window->frameGeometry().left(), main->centralWidget()->mapToGlobal(QPoint(0, 0)).x());
}

// After "Move by..." and after "Base points" > Go to, the panel is the
// active window again: its poll runs and shows where the wire stands, and
// the settings take that true position.
TEST_F(ManualPanelTest, DialogsReturnToThePanelWhosePollShowsTheTruePosition) {
  SetMachine(100, 100, 0, true);
  ster().hooks.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  EXPECT_TRUE(Eventually([&] { return ster().Polling(); }));
  EXPECT_TRUE(Eventually([&] { return Shown("wmx") == QStringLiteral("1.00"); }));

  // Move by 86.64 mm in X, confirmed with Enter in the dialog.
  przesun().delta_x.SetValue(86.64);
  przesun().delta_y.SetValue(0);
  WhenModal(Qt::Key_Return);
  QTest::mouseClick(static_cast<QPushButton*>(window->control("keyprzesun")), Qt::LeftButton);
  EXPECT_FALSE(moveWire->isVisible());
  EXPECT_EQ(Moves().size(), 1u);
  EXPECT_TRUE(Eventually([&] { return QApplication::activeWindow() == window; }));
  EXPECT_TRUE(Eventually([&] { return ster().Polling(); }));
  EXPECT_TRUE(Eventually([&] { return Shown("wmx") == QStringLiteral("87.64"); }));
  Dlgkonfig().btnPobierzXYwrzecionaClick();
  EXPECT_DOUBLE_EQ(Dlgkonfig().Xwrzeciona.Value(), 87.64);

  // Base points: a point at (20, 30) and Go to, with Enter on the Go button.
  Punkty_bazowe().lista.Clear();
  Punkty_bazowe().lista.Add(FormatBasePointLine(20, 30));
  Punkty_bazowe().lista.ItemIndex = 0;
  QTimer::singleShot(0, [this] {
    basePoints->ustaw()->setFocus();
    QTest::keyClick(basePoints->ustaw(), Qt::Key_Space);
    CloseIfStillOpen(basePoints);
  });
  QTest::mouseClick(static_cast<QPushButton*>(window->control("Base")), Qt::LeftButton);
  EXPECT_FALSE(basePoints->isVisible());
  EXPECT_TRUE(Eventually([&] { return QApplication::activeWindow() == window; }));
  EXPECT_TRUE(Eventually([&] { return ster().Polling(); }));
  EXPECT_TRUE(Eventually([&] { return Shown("wmx") == QStringLiteral("20.00"); }));
  EXPECT_TRUE(Eventually([&] { return Shown("wmy") == QStringLiteral("30.00"); }));
  Dlgkonfig().btnPobierzXYstolikaClick();
  EXPECT_DOUBLE_EQ(Dlgkonfig().Xstolika.Value(), 20);
  EXPECT_DOUBLE_EQ(Dlgkonfig().Ystolika.Value(), 30);
}

}  // namespace
}  // namespace vm::test
