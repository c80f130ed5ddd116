// The project windows at work, as the operator uses them through the main
// window, with the preparation and its poll installed as the program installs
// them: a drawing opened is drawn once, not at every progress report; input
// that arrives during a preparation or a replay (the toolkit's own key and
// mouse events) opens nothing, a key stops the work and the job then says how
// to prepare again; a box raised during a replay is closed by the keyboard;
// closing the main window ends a replay at once; serial cutting keeps the
// windows when a folder holds no numbered drawings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "drawing/definicje.h"
#include "drawing/errors.h"
#include "machine/job_settings.h"
#include "project/ciecie.h"
#include "project/ui/info_form.h"
#include "project/ui/operator_poll.h"
#include "project/ui/project_view_commands.h"
#include "project/ui/project_window.h"
#include "shell/global_record.h"
#include "shell/interfejs.h"
#include "shell/konfig.h"
#include "shell/message_recorder.h"
#include "shell/messages.h"
#include "shell/options.h"
#include "shell/ui/main_window.h"
#include "shell/ui/message_box_ui.h"
#include "support/test_support.h"
#include "ui/keyed_box.h"

namespace vm::ui {
namespace {

// Runs `input` while the next poll of the running work takes the queue.
void DuringTheWork(std::function<void()> input) {
  QMetaObject::invokeMethod(qApp, std::move(input), Qt::QueuedConnection);
}

// `n` separate squares of 10 mm on a 15 mm grid: the preparation joins them
// by connectors, one progress report each.
QByteArray Squares(int n) {
  QByteArray text = "IN;SP1;";
  const int cols = 20;
  for (int k = 0; k < n; ++k) {
    const int x = (k % cols) * 600, y = (k / cols) * 600;
    text += "PU" + QByteArray::number(x) + "," + QByteArray::number(y) + ";PD" +
            QByteArray::number(x + 400) + "," + QByteArray::number(y) + "," +
            QByteArray::number(x + 400) + "," + QByteArray::number(y + 400) + "," +
            QByteArray::number(x) + "," + QByteArray::number(y + 400) + "," +
            QByteArray::number(x) + "," + QByteArray::number(y) + ";PU;";
  }
  return text;
}

class ProjectWindowWork : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDlgkonfig();
    ResetCommandLine();
    ResetGlobalSettings();
    ResetDrawingGlobals();
    ASSERT_TRUE(InstallLanguageFile(QStringLiteral("Velmarosta_US.xml")));
    InstallPlainCutting();
    InstallPreparationPoll();
    Dlgkonfig().Pauza_w_kacie.SetValue(0);
    ASSERT_TRUE(dir.isValid());
    drawing = dir.filePath(QStringLiteral("squares.plt"));
    ASSERT_TRUE(test::WriteAll(drawing, Squares(200)));
    form = std::make_unique<TMainForm>();
    form->TranslateForm();
    InstallProjectViewCommands(*form);
    form->resize(900, 700);
    form->show();
    CreateInfoForm(form.get());
    // A window that opens a modal box during the work would hold the test:
    // such a box is counted and closed.
    QObject::connect(&closer, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ++modalBoxes;
        modal->close();
      }
    });
    closer.start(5);
  }
  void TearDown() override {
    closer.stop();
    form.reset();
    AppClosing = false;
    SetPlainCuttingProbeFactory({});
    ResetProjectHooks();
    ResetGlobalSettings();
    ResetDrawingGlobals();
    InstallInterfejs(nullptr);
    ResetDlgkonfig();
  }

  ProjectWindow* Open(const QString& path) {
    form->OpenProjectFile(path, 1, false);
    return form->ActiveProject();
  }
  // The job of the active window as the cut sequencer writes it; the key of
  // the message when it is refused.
  QString JobRefusal(ProjectWindow* w) {
    JobSettings job = CurrentJobSettings(JobPlainCutting, &w->project(), 1, false);
    try {
      w->project().SaveJob(JobPlainCutting, dir.filePath(QStringLiteral("out.cn")), 0,
                           w->project().FigureCount() - 1, 0, job);
    } catch (const MessageError& e) {
      return e.key();
    }
    return QString();
  }

  ScopedMessageRecorder messages;
  QTemporaryDir dir;
  QString drawing;
  std::unique_ptr<TMainForm> form;
  QTimer closer;
  int modalBoxes = 0;
};

TEST_F(ProjectWindowWork, OpenedDrawingIsDrawnOnceAfterItsPreparation) {
  ProjectWindow* w = Open(drawing);
  ASSERT_NE(w, nullptr);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w->project().ConnectorsDone);
  EXPECT_TRUE(UnreachedFigures(w->project()).empty());
  // Two hundred connectors reported their progress; the project was drawn
  // once, when it was ready.
  EXPECT_EQ(w->renders(), 1);
  EXPECT_TRUE(w->statusBar()->currentMessage().isEmpty());
  // Paints that need no new drawing show the one made.
  w->grab();
  w->statusBar()->repaint();
  EXPECT_EQ(w->renders(), 1);
}

TEST_F(ProjectWindowWork, RightClickDuringThePreparationOpensNothing) {
  bool clicked = false;
  DuringTheWork([&] {
    ProjectWindow* w = form->ActiveProject();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->preparing());
    QTest::mouseClick(w, Qt::RightButton, {}, QPoint(40, 40));
    clicked = true;
  });
  ProjectWindow* w = Open(drawing);
  ASSERT_TRUE(clicked);
  EXPECT_EQ(modalBoxes, 0);
  // The right click does not stop the preparation.
  EXPECT_FALSE(w->project().PreparationAborted);
  EXPECT_TRUE(UnreachedFigures(w->project()).empty());
  // After the preparation the right click shows the info window again.
  QTest::mouseClick(w, Qt::RightButton, {}, QPoint(40, 40));
  EXPECT_EQ(modalBoxes, 1);
}

TEST_F(ProjectWindowWork, KeyDuringThePreparationStopsItAndTheJobSaysHowToPrepareAgain) {
  DuringTheWork([this] { QTest::keyClick(form->ActiveProject(), Qt::Key_A); });
  ProjectWindow* w = Open(drawing);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->project().PreparationAborted);
  EXPECT_FALSE(UnreachedFigures(w->project()).empty());
  EXPECT_EQ(JobRefusal(w), QStringLiteral("przygotowaniePrzerwane"));
  EXPECT_NE(Tr("Project_window", "przygotowaniePrzerwane"), QStringLiteral("error"));
  // Closing the settings prepares it again, now to the end.
  form->ReprepareProjects();
  EXPECT_FALSE(w->project().PreparationAborted);
  EXPECT_TRUE(UnreachedFigures(w->project()).empty());
  EXPECT_EQ(JobRefusal(w), QString());
}

TEST_F(ProjectWindowWork, QueuedKeyLeavesACompleteProjectComplete) {
  ProjectWindow* w = Open(drawing);
  ASSERT_TRUE(w->project().ConnectorsDone);
  const std::int32_t figures = w->project().FigureCount();
  // Cutting: a project whose connectors are all found is not prepared again.
  DuringTheWork([this] { QTest::keyClick(form->ActiveProject(), Qt::Key_A); });
  form->ReprepareProjects();
  EXPECT_EQ(w->project().FigureCount(), figures);
  EXPECT_FALSE(w->project().PreparationAborted);
  QCoreApplication::processEvents();
  // Turning without table or spindle prepares again; the key stops that run
  // and the complete path stays.
  Dlgkonfig().Mode.SetItemIndex(0);
  Dlgkonfig().StolikSwitch.SetItemIndex(2);
  DuringTheWork([this] { QTest::keyClick(form->ActiveProject(), Qt::Key_A); });
  form->ReprepareProjects();
  EXPECT_FALSE(w->project().PreparationAborted);
  EXPECT_EQ(w->project().FigureCount(), figures);
  EXPECT_TRUE(UnreachedFigures(w->project()).empty());
}

// A long replay: one open line across the window, cut from its left end.
class ReplayWork : public ProjectWindowWork {
 protected:
  ProjectWindow* OpenLine() {
    const QString line = dir.filePath(QStringLiteral("line.plt"));
    EXPECT_TRUE(test::WriteAll(line, "IN;SP1;PU0,0;PD8000,0,8000,300;PU;"));
    ProjectWindow* w = Open(line);
    w->grab();
    return w;
  }
  void SetUp() override {
    ProjectWindowWork::SetUp();
    old = SetMessageHandler([](const MessageRequest& r) { return ExecMessageBox(r); });
  }
  void TearDown() override {
    SetMessageHandler(old);
    ProjectWindowWork::TearDown();
  }
  // Whether the replay reached the far end of the line.
  static bool ReachedTheEnd(ProjectWindow* w) {
    const QPoint end = w->view().Transform().ToPixel(TPointI{8000, 300});
    return w->backBuffer().pixelColor(end) == QColor(255, 0, 0);
  }
  MessageHandler old;
};

TEST_F(ReplayWork, BoxOfAnotherWindowWaitsForTheReplayAndIsClosedByTheKeyboard) {
  closer.stop();
  ProjectWindow* w = OpenLine();
  // Another window's poll that finds the machine gone.
  int boxes = 0, openDuringReplay = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    poll.stop();
    ++boxes;
    if (w->replaying()) ++openDuringReplay;
    ShowMessageBox(Tr("Control", "ploterBrakLacznosci"), true);
  });
  poll.start(0);
  form->action(QStringLiteral("Symulacja"))->trigger();
  EXPECT_FALSE(w->project().SimulationAborted);
  EXPECT_TRUE(ReachedTheEnd(w));
  EXPECT_EQ(boxes, 0);
  // Once the replay is over the poll's box comes, and Return closes it.
  bool closedByKey = false;
  QTimer key;
  QObject::connect(&key, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      QTest::keyClick(box, Qt::Key_Return);
      closedByKey = QApplication::activeModalWidget() == nullptr;
      key.stop();
    }
  });
  key.start(5);
  ASSERT_TRUE(test::WaitForEvents([&] { return boxes == 1 && !key.isActive(); }));
  EXPECT_TRUE(closedByKey);
  EXPECT_EQ(openDuringReplay, 0);
}

TEST_F(ReplayWork, BoxOpenedByWorkQueuedDuringTheReplayTakesTheKeyboard) {
  closer.stop();
  ProjectWindow* w = OpenLine();
  test::KeyedBox box;
  DuringTheWork([&] { box = test::ShowBoxAndType(Qt::Key_Escape, QStringLiteral("queued")); });
  form->action(QStringLiteral("Symulacja"))->trigger();
  EXPECT_TRUE(box.shown);
  EXPECT_TRUE(box.closedByKey);
  // Escape went to the box, not to the replay.
  EXPECT_FALSE(w->project().SimulationAborted);
  EXPECT_TRUE(ReachedTheEnd(w));
}

TEST_F(ReplayWork, ClosingTheMainWindowEndsTheReplayAtOnce) {
  ProjectWindow* w = OpenLine();
  DuringTheWork([this] { form->close(); });
  form->action(QStringLiteral("Symulacja"))->trigger();
  EXPECT_TRUE(w->project().SimulationAborted);
  EXPECT_FALSE(ReachedTheEnd(w));
  EXPECT_FALSE(form->isVisible());
}

TEST_F(ProjectWindowWork, SerialFolderWithoutNumberedDrawingsKeepsTheWindows) {
  Open(drawing);
  ASSERT_EQ(form->Projects().size(), 1);
  Dlgkonfig().Mode.SetItemIndex(3);
  messages.requests.clear();
  Open(drawing);  // squares.plt: no pass number
  EXPECT_EQ(form->Projects().size(), 1);
  ASSERT_EQ(messages.requests.size(), 1);
  EXPECT_EQ(messages.lastText(),
            Tr("Main_window", "brakPlikowSerii") + "\r\n" + QDir::toNativeSeparators(dir.path()));
}

}  // namespace
}  // namespace vm::ui
