// The poll of long work on the GUI thread, driven by the toolkit's own key and
// mouse events arriving while it polls: a key press or a left click stops the
// work and reaches no window; every other input and the timers' ticks are held
// off (the timers fire once the work is over); a modal box that opens inside a
// poll takes the keyboard and closes.
#include "project/ui/operator_poll.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>

#include "drawing/definicje.h"
#include "shell/messages.h"
#include "shell/ui/message_box_ui.h"
#include "ui/keyed_box.h"

namespace vm::ui {
namespace {

class InputCounter : public QWidget {
 public:
  int keys = 0, clicks = 0, other = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++keys; }
  void keyReleaseEvent(QKeyEvent*) override { ++other; }
  void mousePressEvent(QMouseEvent*) override { ++clicks; }
  void mouseReleaseEvent(QMouseEvent*) override { ++other; }
  void wheelEvent(QWheelEvent*) override { ++other; }
};

// Runs `input` as the next poll takes the queue, that is while the poll runs.
void DuringNextPoll(std::function<void()> input) {
  QMetaObject::invokeMethod(qApp, std::move(input), Qt::QueuedConnection);
}

// Asks the poll until it has taken the queue once more.
bool Poll(OperatorPoll& poll) {
  const int before = poll.passes();
  bool stopped = false;
  while (poll.passes() == before) stopped = poll.aborted();
  return stopped;
}

class OperatorPollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.resize(100, 100);
    w.show();
  }
  void TearDown() override { AppClosing = false; }
  InputCounter w;
};

TEST_F(OperatorPollTest, RightClickAndOtherInputAreDiscardedKeyAndLeftClickStop) {
  OperatorPoll poll;
  DuringNextPoll([this] {
    QTest::mouseClick(&w, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseClick(&w, Qt::MiddleButton, {}, QPoint(10, 10));
    QTest::keyRelease(&w, Qt::Key_A);
  });
  EXPECT_FALSE(Poll(poll));
  EXPECT_EQ(w.clicks + w.other, 0);

  DuringNextPoll([this] { QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(10, 10)); });
  EXPECT_TRUE(Poll(poll));
  EXPECT_EQ(w.clicks, 0);

  OperatorPoll second;
  DuringNextPoll([this] { QTest::keyClick(&w, Qt::Key_Space); });
  EXPECT_TRUE(Poll(second));
  EXPECT_EQ(w.keys, 0);
}

TEST_F(OperatorPollTest, InputOutsideThePollsIsDelivered) {
  OperatorPoll poll;
  QTest::keyClick(&w, Qt::Key_A);
  QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(w.keys, 1);
  EXPECT_EQ(w.clicks, 1);
  EXPECT_FALSE(Poll(poll));
}

TEST_F(OperatorPollTest, TimersWaitUntilTheWorkIsOver) {
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(0);
  {
    OperatorPoll poll;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Poll(poll));
    EXPECT_EQ(ticks, 0);
  }
  QCoreApplication::processEvents();
  EXPECT_GT(ticks, 0);
}

TEST_F(OperatorPollTest, BoxOpenedInsideAPollIsClosedByTheKeyboard) {
  const MessageHandler old =
      SetMessageHandler([](const MessageRequest& r) { return ExecMessageBox(r); });
  struct Key {
    Qt::Key key;
    const char* name;
  };
  for (const Key k : {Key{Qt::Key_Escape, "Escape"}, Key{Qt::Key_Return, "Return"}}) {
    SCOPED_TRACE(k.name);
    OperatorPoll poll;
    test::KeyedBox box;
    DuringNextPoll([&] { box = test::ShowBoxAndType(k.key, QStringLiteral("No connection")); });
    // The key went to the box: the work goes on.
    EXPECT_FALSE(Poll(poll));
    EXPECT_TRUE(box.shown);
    EXPECT_TRUE(box.closedByKey);
  }
  SetMessageHandler(old);
}

TEST_F(OperatorPollTest, ClosingTheProgramStops) {
  OperatorPoll poll;
  EXPECT_FALSE(Poll(poll));
  AppClosing = true;
  EXPECT_TRUE(poll.aborted());
}

}  // namespace
}  // namespace vm::ui
