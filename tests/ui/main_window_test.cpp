/*
 * Drives the main window directly against real files in temporary folders: opening single drawings
 * and serial folders, the enable rules of actions and tool buttons, shortcut and menu-letter
 * uniqueness, right-to-left layout, the window caption during a load, remembering the open folder,
 * closing the current project and the documents found beside the program. Each test builds its own
 * form and calls TranslateForm before checking anything, since texts and shortcuts come from the
 * installed language file. The fixture resets the shared configuration, command line and global
 * settings around every test. It records message requests, so tests check what the operator would
 * be told.
 */
#include "shell/ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolButton>

#include "drawing/definicje.h"
#include "platform/country_code.h"
#include "platform/shell_open.h"
#include "project/okno_plt.h"
#include "project/ui/project_window.h"
#include "shell/global_record.h"
#include "shell/interfejs.h"
#include "shell/konfig.h"
#include "shell/message_recorder.h"
#include "shell/options.h"
#include "support/test_support.h"

namespace vm::ui {
namespace {

// Shared state for every test: the global reset calls and the message recorder, which lives as
// long as the test.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The configuration, command line and global settings are process-wide, so each is reset
    // before the test to keep an earlier test's values out.
    ResetDlgkonfig();
    ResetCommandLine();
    ResetGlobalSettings();
    // Installs the US language so that Tr lookups and the expected texts match; a missing file
    // fails the setup at once.
    ASSERT_TRUE(InstallLanguageFile(QStringLiteral("Velmarosta_US.xml")));
  }
  void TearDown() override {
    ResetGlobalSettings();
    // Drawing globals and the installed interface are reset too, because tests replace the
    // interface (right-to-left) and load drawings.
    ResetDrawingGlobals();
    InstallInterfejs(nullptr);
    ResetDlgkonfig();
  }
  ScopedMessageRecorder messages;
};

TEST_F(MainWindowTest, SerialFolderOpensOneWindowPerPassLowestActive) {
  QTemporaryDir dir;
  // Of these five names only 0a, 2 and 10 give windows, as the count of three below requires;
  // readme.plt and 10000.plt open none.
  for (const char* n : {"0a.plt", "2.plt", "10.plt", "readme.plt", "10000.plt"}) {
    ASSERT_TRUE(test::WriteAll(dir.filePath(QString::fromLatin1(n)),
                               "IN;PU0,0;PD400,0,400,400,0,400,0,0;PU;"));
  }
  // With Mode at item 3, opening one file of the folder opens the folder's passes: readme.plt is
  // the file named, yet three windows appear.
  Dlgkonfig().Mode.SetItemIndex(3);
  TMainForm form;
  form.TranslateForm();
  form.OpenProjectFile(dir.filePath("readme.plt"), 1, false);
  const QList<ProjectWindow*> projects = form.Projects();
  ASSERT_EQ(projects.size(), 3);
  // Created from the highest pass number down.
  EXPECT_EQ(projects[0]->project().PassNumber, 10);
  EXPECT_EQ(projects[1]->project().PassNumber, 2);
  EXPECT_EQ(projects[2]->project().PassNumber, 0);
  EXPECT_EQ(projects[2]->windowTitle(), "0a.plt");
  // The lowest pass, created last, is the active one.
  EXPECT_EQ(form.ActiveProject(), projects[2]);

  // Opening again replaces the windows instead of adding to them.
  form.OpenProjectFile(dir.filePath("2.plt"), 1, false);
  // Still three, not six: the earlier windows were replaced.
  EXPECT_EQ(form.Projects().size(), 3);
}

TEST_F(MainWindowTest, MissingFileShowsTheMessageAndOpensNothing) {
  TMainForm form;
  form.TranslateForm();
  // The third argument is true here; the message is the translated prefix followed by the path
  // that failed.
  form.OpenProjectFile(QStringLiteral("/nonexistent/drawing.plt"), 1, true);
  EXPECT_TRUE(form.Projects().isEmpty());
  ASSERT_FALSE(messages.requests.isEmpty());
  EXPECT_TRUE(messages.lastText().startsWith(Tr("Universal", "zbioruNieMoznaOtworzyc")));
  EXPECT_TRUE(messages.lastText().endsWith("/nonexistent/drawing.plt"));
}

TEST_F(MainWindowTest, EnableRulesFollowTheProjectsAndTheMode) {
  QTemporaryDir dir;
  const QString f = dir.filePath("a.plt");
  ASSERT_TRUE(test::WriteAll(f, "IN;PU0,0;PD400,0,400,400,0,400,0,0;PU;"));
  TMainForm form;
  form.TranslateForm();
  EXPECT_FALSE(form.action("Start1")->isEnabled());
  EXPECT_FALSE(form.action("miDuplikujPlt")->isEnabled());
  form.OpenProjectFile(f, 1, false);
  ASSERT_EQ(form.Projects().size(), 1);
  // The enable state is refreshed only by UpdateMenuItems, so opening alone is not checked.
  form.UpdateMenuItems();
  EXPECT_TRUE(form.action("Start1")->isEnabled());
  EXPECT_TRUE(form.action("miDuplikujPlt")->isEnabled());
  // A caption ending in .DPL turns off duplication while Start stays on.
  form.ActiveProject()->project().Caption = "a.DPL";
  form.UpdateMenuItems();
  EXPECT_FALSE(form.action("miDuplikujPlt")->isEnabled());
  // Closing all projects updates the rules without a separate UpdateMenuItems call.
  form.CloseAllClick();
  EXPECT_FALSE(form.action("Start1")->isEnabled());
}

TEST_F(MainWindowTest, ShortcutsAreUniqueAndF6ReachesTheGenerator) {
  TMainForm form;
  form.TranslateForm();
  EXPECT_EQ(form.action("miGenSeryjnego3D")->shortcut(), QKeySequence("F6"));
  // Configuration must have no shortcut.
  EXPECT_TRUE(form.action("Konfiguracja")->shortcut().isEmpty());
  QMap<QString, QString> seen;
  // Maps each key text to the first action holding it, so a clash names both actions.
  for (QAction* a : form.findChildren<QAction*>()) {
    if (a->shortcut().isEmpty()) continue;
    const QString key = a->shortcut().toString();
    EXPECT_FALSE(seen.contains(key)) << key.toStdString() << " on " << a->objectName().toStdString()
                                     << " and " << seen.value(key).toStdString();
    seen[key] = a->objectName();
  }
  EXPECT_EQ(form.action("FileOpenItem")->shortcut(), QKeySequence("F3"));
  EXPECT_EQ(form.action("Kontynuacja1")->shortcut(), QKeySequence("Shift+F2"));
}

// Alt with a letter reaches one command only: within the menu bar and
// within each menu the items' marked letters differ, in both languages.
TEST_F(MainWindowTest, MenuMnemonicsAreUniqueInEveryLanguage) {
  for (const char* code : {"US", "PL"}) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(InstallLanguageFile(QStringLiteral("Velmarosta_%1.xml").arg(code)));
    TMainForm form;
    form.TranslateForm();
    // The first list is the menu bar's own items, then one list per top-level menu; deeper
    // submenus are not checked.
    std::vector<QList<QAction*>> menus{form.menuBar()->actions()};
    for (QAction* top : form.menuBar()->actions())
      if (top->menu()) menus.push_back(top->menu()->actions());
    for (const QList<QAction*>& items : menus) {
      QMap<QChar, QString> seen;
      for (QAction* a : items) {
        // Every item that can be shown (the documents' items hide only
        // while their files are missing); the layer items stay hidden.
        const QString name = a->objectName();
        // Separators and the two layer items, which stay hidden, take no letter.
        if (a->isSeparator() || name == "Tnijodwarstwy1" || name == "Tnijwarstwe1") continue;
        const QString text = a->text();
        // The character after the first '&' is the marked letter, e.g. "&File" gives 'f'; a text
        // with no '&', or ending in one, is skipped.
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        if (at < 0 || at + 1 >= text.size()) continue;
        // Lowercased so that 'F' and 'f' count as the same letter.
        const QChar letter = text[at + 1].toLower();
        EXPECT_FALSE(seen.contains(letter))
            << QString(letter).toStdString() << ": " << seen.value(letter).toStdString() << " and "
            << text.toStdString();
        seen[letter] = text;
      }
    }
  }
}

TEST_F(MainWindowTest, RightToLeftMenuAndButtonsRunFromTheRightEdge) {
  // The override and the interface detected from the same code give a right-to-left language, as
  // the layout direction checked below shows.
  platform::SetCountryCodeOverride(966);
  auto lang = std::make_unique<tInterfejs>();
  ASSERT_TRUE(lang->DetectLanguage(966));
  InstallInterfejs(std::move(lang));
  TMainForm form;
  form.TranslateForm();
  form.showMaximized();  // as at every activation
  QCoreApplication::processEvents();
  EXPECT_EQ(form.layoutDirection(), Qt::RightToLeft);
  EXPECT_TRUE(form.windowTitle().startsWith("Velmarosta   "));

  // The menu reads from the right: File rightmost, then each next item to the
  // left of the one before it.
  QMenuBar* bar = form.menuBar();
  // Starts past the bar's width so the first item always passes; each next item's right edge must
  // lie left of the previous item's left edge.
  int previousLeft = bar->width() + 1;
  for (const char* name : {"File1", "Cicie1", "sterowanie", "Konfiguracja", "Window1"}) {
    const QRect r = bar->actionGeometry(form.action(name));
    EXPECT_LT(r.right(), previousLeft) << name;
    previousLeft = r.left();
  }
  // File stands in the right quarter of the bar.
  EXPECT_GT(bar->actionGeometry(form.action("File1")).right(), bar->width() * 3 / 4);

  // The tool buttons are mirrored and stand at the right: OpenBtn rightmost.
  int previousRight = form.width() + 1;
  for (const char* name : {"OpenBtn", "SpeedSymulacja", "SpeedStart", "SpeedStop", "Skont"}) {
    QToolButton* b = form.button(name);
    // The button's right edge in form coordinates.
    const int right = b->mapTo(&form, QPoint(b->width(), 0)).x();
    EXPECT_LT(right, previousRight) << name;
    // The button's left edge becomes the bound the next button's right edge must stay under.
    previousRight = right - b->width();
  }
  EXPECT_GT(form.button("OpenBtn")->mapTo(&form, QPoint(0, 0)).x(), form.width() * 3 / 4);

  // A new project window opens whole inside the work space, at its right.
  form.CreateMDIChild();
  QCoreApplication::processEvents();
  const QRect area = form.mdiArea()->viewport()->rect();
  const QRect sub = form.mdiArea()->subWindowList().front()->geometry();
  EXPECT_TRUE(area.contains(sub)) << sub.x() << "," << sub.y() << " " << sub.width() << "x"
                                  << sub.height() << " in " << area.width() << "x" << area.height();
  // The new window is flush with the work space's right edge.
  EXPECT_EQ(sub.right(), area.right());

  // Both settings are process-wide and are put back for the tests that follow.
  platform::SetCountryCodeOverride(std::nullopt);
  qApp->setLayoutDirection(Qt::LeftToRight);
}

TEST_F(MainWindowTest, LeftToRightMenuStartsWithFileAtTheLeft) {
  TMainForm form;
  form.TranslateForm();
  form.showMaximized();  // as at every activation
  QCoreApplication::processEvents();
  QMenuBar* bar = form.menuBar();
  EXPECT_LT(bar->actionGeometry(form.action("File1")).left(),
            bar->actionGeometry(form.action("Window1")).left());
  // The open button stands in the left quarter of the form.
  EXPECT_LT(form.button("OpenBtn")->mapTo(&form, QPoint(0, 0)).x(), form.width() / 4);
  EXPECT_EQ(form.action("File1")->text(), Tr("Main_window", "File1.Caption"));
  // This item's text is expected as the literal shown, not a Tr lookup.
  EXPECT_EQ(form.action("FileSaveAsHPGL")->text(), "Zapisz jako HPGL");
  EXPECT_EQ(form.action("miZaginaczProfili")->text(),
            Tr("Main_window", "miZaginaczProfili.caption") + " [beta]");
}

// A file holding only "IN;" has nothing to cut, so its load fails.
TEST_F(MainWindowTest, ProjectWhoseLoadFailsIsGoneAtOnce) {
  QTemporaryDir dir;
  const QString empty = dir.filePath("empty.plt");
  ASSERT_TRUE(test::WriteAll(empty, "IN;"));
  TMainForm form;
  form.TranslateForm();
  form.OpenProjectFile(empty, 1, false);
  // The load reported its reason; the window must not linger in the list
  // that Start, the serial cut and the enable rules read.
  EXPECT_FALSE(messages.requests.isEmpty());
  EXPECT_TRUE(form.Projects().isEmpty());
  // Both the menu action and the tool button read the same list and are off.
  EXPECT_FALSE(form.action("Start1")->isEnabled());
  EXPECT_FALSE(form.button("SpeedStart")->isEnabled());
}

TEST_F(MainWindowTest, ProjectCaptionIsTheFileNameFromTheStartOfItsLoad) {
  QTemporaryDir dir;
  const QString drawing = dir.filePath("square.plt");
  ASSERT_TRUE(test::WriteAll(drawing, "IN;PU0,0;PD1600,0,1600,1600,0,1600,0,0;PU;"));
  TMainForm form;
  form.TranslateForm();
  // The load's first report: the window already carries its caption.
  QStringList captions;
  // Collects every project window's title at each status report, so the first entry is the title
  // at the load's first report.
  ProjectHooks().ShowMainStatus = [&](const QString&) {
    for (ProjectWindow* w : form.Projects()) captions << w->windowTitle();
  };
  form.OpenProjectFile(drawing, 1, false);
  // Cleared before the checks: the hook refers to this test's locals.
  ResetProjectHooks();
  ASSERT_FALSE(captions.isEmpty());
  // The caption is the full path passed in, not only the file name.
  EXPECT_EQ(captions.front(), drawing);
}

TEST_F(MainWindowTest, OpeningRemembersTheFolderOnlyWhenAskedAndWhenItFits) {
  QTemporaryDir dir;
  const QString f = dir.filePath("a.plt");
  ASSERT_TRUE(test::WriteAll(f, "IN;PU0,0;PD400,0,400,400,0,400,0,0;PU;"));
  // A 90-character folder name makes the folder path longer than the record can hold.
  const QString longFolder = dir.filePath(QString(90, u'd'));
  const QString g = longFolder + "/b.plt";
  ASSERT_TRUE(test::WriteAll(g, "IN;PU0,0;PD400,0,400,400,0,400,0,0;PU;"));
  GlobalSettings().LastOpenDir = "/before";
  TMainForm form;
  form.TranslateForm();
  form.OpenProjectFile(f, 1, false);
  // With the last argument false the folder is not stored.
  EXPECT_EQ(GlobalSettings().LastOpenDir, "/before");
  form.OpenProjectFile(f, 1, true);
  EXPECT_EQ(GlobalSettings().LastOpenDir, dir.path());
  // A folder too long for the record is not stored cut off: the last one stays.
  form.OpenProjectFile(g, 1, true);
  EXPECT_EQ(GlobalSettings().LastOpenDir, dir.path());
  // All three opens gave windows, including the one whose folder was not stored.
  EXPECT_EQ(form.Projects().size(), 3);
}

TEST_F(MainWindowTest, CloseItemClosesTheCurrentProjectWithoutFocus) {
  QTemporaryDir dir;
  const QString f = dir.filePath("a.plt");
  ASSERT_TRUE(test::WriteAll(f, "IN;PU0,0;PD400,0,400,400,0,400,0,0;PU;"));
  TMainForm form;
  form.TranslateForm();
  form.OpenProjectFile(f, 1, false);
  // The same file opened twice gives two windows; the later is active.
  form.OpenProjectFile(f, 1, false);
  const QList<ProjectWindow*> before = form.Projects();
  ASSERT_EQ(before.size(), 2);
  EXPECT_EQ(form.ActiveProject(), before[1]);
  // Closes the active project although no window has keyboard focus.
  form.FileCloseItemClick();
  ASSERT_EQ(form.Projects().size(), 1);
  EXPECT_EQ(form.Projects()[0], before[0]);
  form.FileCloseItemClick();
  EXPECT_TRUE(form.Projects().isEmpty());
  EXPECT_FALSE(form.action("FileCloseItem")->isEnabled());
}

TEST_F(MainWindowTest, DocumentsBesideTheProgram) {
  QTemporaryDir dir;
  // The documents are looked for beside the program, here the temporary folder.
  ExeDir = dir.path() + "/";
  QStringList opened;
  bool openWorks = false;
  // Restored however the test ends: the handler refers to locals.
  struct Restore {
    platform::ShellOpenFn previous;
    ~Restore() { platform::SetShellOpenHandler(std::move(previous)); }
  } restore{platform::SetShellOpenHandler([&](const QString& target) {
    opened.append(target);
    return openWorks;
  })};
  TMainForm form;
  form.TranslateForm();
  const QString catalogueText = Tr("Main_window", "miKatalog.Caption");
  // Without a dealer on the command line the item carries the default name.
  EXPECT_EQ(form.action("miKatalog")->text(), "Corvanta " + catalogueText);

  // Nothing installed: the items are hidden, and the commands say what is missing.
  EXPECT_FALSE(form.action("miInstrObslugi")->isVisible());
  EXPECT_FALSE(form.action("miPrzyklady")->isVisible());
  EXPECT_FALSE(form.action("miKatalog")->isVisible());
  form.miInstrObslugiClick();
  ASSERT_EQ(messages.requests.size(), 1);
  // The message is the translated text, a CR LF pair, and the path the manual was expected at.
  EXPECT_EQ(messages.requests[0].text, Tr("Main_window", "brakPlikuInstrukcji") + "\r\n" +
                                           dir.filePath("Quorlin_manual_US.pdf"));
  EXPECT_EQ(messages.requests[0].icon, MessageIcon::Error);
  form.miPrzykladyClick();
  ASSERT_EQ(messages.requests.size(), 2);
  EXPECT_EQ(messages.requests[1].text, Tr("Main_window", "SampleNotInstaled"));
  EXPECT_EQ(messages.requests[1].icon, MessageIcon::Information);
  EXPECT_TRUE(opened.isEmpty());

  // The manual installed: shown, opened by the shell; a shell failure is reported.
  ASSERT_TRUE(test::WriteAll(dir.filePath("Quorlin_manual_US.pdf"), "%PDF"));
  // A Samples folder makes the samples item visible.
  ASSERT_TRUE(QDir(dir.path()).mkdir("Samples"));
  // Visibility is re-checked against the files only here.
  form.UpdateMenuItems();
  EXPECT_TRUE(form.action("miInstrObslugi")->isVisible());
  EXPECT_TRUE(form.action("miPrzyklady")->isVisible());
  form.miInstrObslugiClick();
  EXPECT_EQ(opened, QStringList{dir.filePath("Quorlin_manual_US.pdf")});
  ASSERT_EQ(messages.requests.size(), 3);
  // The shell reported failure, so the message about the missing reader follows.
  EXPECT_EQ(messages.requests[2].text, Tr("Main_window", "brakAcrobatReadera"));
  openWorks = true;
  form.miInstrObslugiClick();
  // A successful open adds no message: the count stays at three.
  EXPECT_EQ(messages.requests.size(), 3);

  // A dealer with a catalogue of its own names it in the item.
  SetCommandLine({"D:acme"});
  ASSERT_TRUE(test::WriteAll(dir.filePath("Catalogue_US_ACME.pdf"), "%PDF"));
  // Translating again rebuilds the item text with the dealer's name.
  form.TranslateForm();
  EXPECT_EQ(form.action("miKatalog")->text(), "ACME " + catalogueText);
  EXPECT_TRUE(form.action("miKatalog")->isVisible());
}

}  // namespace
}  // namespace vm::ui
