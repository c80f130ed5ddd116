// The manual control window's poll while a simulation replays: the controller
// goes away, and the poll's "No connection" box does not open in the middle
// of the replay (where no key could reach it); it comes once the replay is
// over, and the keyboard closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "machine/manual_fixture.h"
#include "machine/ui/manual_window.h"
#include "project/ui/project_window.h"
#include "shell/ui/message_box_ui.h"
#include "support/test_support.h"

namespace vm::test {
namespace {

class ReplayLinkLost : public ManualTest {
 protected:
  void SetUp() override {
    ManualTest::SetUp();
    ClosePort();  // the window's creation opens it
    manual = std::make_unique<ui::ManualWindow>(ster());
    project = std::make_unique<ui::ProjectWindow>();
    TMDIChild& w = project->project();
    auto f = std::make_unique<tfigura>();
    f->Points = {{0, 0}, {8000, 0}, {8000, 300}};
    w.AddFigure(std::move(f));
    w.Figures[0]->typ = 0;
    w.Figures[0]->Unlinked = false;
    w.Figures[0]->LinkParent = -1;
    w.Ustaw_PPiPK();
    w.Width = w.MaxX - w.MinX;
    w.Height = w.MaxY - w.MinY;
    w.FirstFigure = 0;
    w.SingleOpenFigure = true;
    w.FeedDirection = 1;
    Dlgkonfig().CatDir.SetItemIndex(0);
    project->resize(500, 300);
    project->show();
    project->grab();
  }
  void TearDown() override {
    project.reset();
    manual.reset();
    ManualTest::TearDown();
  }
  std::unique_ptr<ui::ManualWindow> manual;
  std::unique_ptr<ui::ProjectWindow> project;
};

TEST_F(ReplayLinkLost, NoConnectionBoxWaitsForTheReplayAndReturnClosesIt) {
  ASSERT_TRUE(ster().Polling());
  int boxes = 0, duringReplay = 0;
  const MessageHandler old = SetMessageHandler([&](const MessageRequest& r) {
    ++boxes;
    if (project->replaying()) ++duringReplay;
    return ui::ExecMessageBox(r);
  });
  // Return typed into whatever box comes.
  int closedByKey = 0;
  QTimer key;
  QObject::connect(&key, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      QTest::keyClick(box, Qt::Key_Return);
      if (QApplication::activeModalWidget() != box) ++closedByKey;
    }
  });
  key.start(5);
  sim.Stop();  // the controller goes away
  project->simulate();
  EXPECT_FALSE(project->project().SimulationAborted);
  EXPECT_EQ(duringReplay, 0);
  // The poll runs again after the replay and finds the link gone.
  EXPECT_TRUE(WaitForEvents([&] { return boxes > 0 && !ster().Polling(); }));
  EXPECT_TRUE(WaitForEvents([&] { return QApplication::activeModalWidget() == nullptr; }));
  EXPECT_GT(boxes, 0);
  EXPECT_EQ(closedByKey, boxes);
  key.stop();
  SetMessageHandler(old);
}

}  // namespace
}  // namespace vm::test
