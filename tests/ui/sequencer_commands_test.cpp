// The cut sequencer bound to the main window: Start from the menu writes the
// active project's job (test mode, no machine) and shows Start from buffer
// with "CORVANTA"; the serial-cut dialog widget edits the core's grid and
// stays open on a bad angle.
#include "machine/ui/sequencer_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "drawing/definicje.h"
#include "drawing/units.h"
#include "machine/sequencer.h"
#include "machine/serial.h"
#include "machine/transmit.h"
#include "machine/ui/serial_cut_dialog.h"
#include "project/ciecie.h"
#include "project/okno_plt.h"
#include "shell/interfejs.h"
#include "shell/konfig.h"
#include "shell/message_recorder.h"
#include "shell/options.h"
#include "shell/ui/fltedit_widget.h"
#include "shell/ui/main_window.h"
#include "support/test_support.h"

namespace vm::ui {
namespace {

class SequencerCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDlgkonfig();
    ResetCommandLine();
    ResetSerial();
    ResetProjectHooks();
    ResetCutSequencer();
    ResetTransmisja();
    ASSERT_TRUE(InstallLanguageFile(QStringLiteral("Velmarosta_US.xml")));
    ASSERT_TRUE(dir.isValid());
    ExeDir = dir.path() + "/";
  }
  void TearDown() override {
    SetSerialCutDialogHandler(nullptr);
    ResetCutSequencer();
    ResetProjectHooks();
    ResetCommandLine();
    ResetDrawingGlobals();
    InstallInterfejs(nullptr);
    ResetDlgkonfig();
  }
  QTemporaryDir dir;
  ScopedMessageRecorder messages;
};

TEST_F(SequencerCommandsTest, StartInTestModeWritesTheJobAndShowsStartFromBuffer) {
  SetCommandLine({QStringLiteral("test"), QStringLiteral("CORVANTA")});
  InstallPlainCutting();
  const QString drawing = dir.filePath(QStringLiteral("square.plt"));
  ASSERT_TRUE(test::WriteAll(drawing, "IN;PU0,0;PD1600,0,1600,1600,0,1600,0,0;PU;"));
  TMainForm form;
  form.TranslateForm();
  InstallCutSequencer(form);
  form.OpenProjectFile(drawing, 1, false);
  ASSERT_EQ(form.Projects().size(), 1);
  EXPECT_FALSE(form.action(QStringLiteral("Startzbufora1"))->isVisible());

  form.action(QStringLiteral("Start1"))->trigger();
  EXPECT_TRUE(QFile(Ttransmisja::JobFilePath()).size() > 0);
  EXPECT_TRUE(form.action(QStringLiteral("Startzbufora1"))->isVisible());
  EXPECT_EQ(form.JobOutputMode, 32);
}

TEST_F(SequencerCommandsTest, SerialDialogStaysOpenOnABadAngleAndStoresGoodOnes) {
  TMDIChild a, b;
  a.Caption = QStringLiteral("C:\\cuts\\0.plt");
  b.Caption = QStringLiteral("C:\\cuts\\1.plt");
  TfDlgSeryjne form({&a, &b});
  form.FormCreate();
  SerialCutDialog dialog(form);
  QTableWidget* grid = dialog.grid();
  // The header row is the grid's own fixed header; the rows are the windows.
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), Tr("Serial_cut", "kat"));
  EXPECT_EQ(grid->item(0, 0)->text(), "0.plt");
  EXPECT_EQ(grid->item(1, 1)->text(), "90");
  EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);

  grid->item(0, 1)->setText(QStringLiteral("30"));
  grid->item(1, 1)->setText(QStringLiteral("400"));
  // Focus moving to the count edit turns its label bold: the typed angles stay.
  form.felloscPowtorzenSer.DoEnter();
  EXPECT_EQ(grid->item(0, 1)->text(), "30");
  dialog.confirmButton()->click();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(messages.lastText(), Tr("Serial_cut", "poprawKat") + "2");
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_DOUBLE_EQ(a.PassAngle, 30);

  dialog.defaultsButton()->click();
  EXPECT_EQ(grid->item(0, 1)->text(), "90");
  dialog.confirmButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(b.PassAngle, 90);
}

// Enter in the count and shift edits moves on and never ends the dialog; the
// shift shows fixed decimals in every unit; the header stays in view and no
// caption or angle is cut.
TEST_F(SequencerCommandsTest, SerialDialogEnterMovesOnAndNothingIsCut) {
  CurrentUnit = 1;  // inches
  std::vector<TMDIChild> windows(7);
  std::vector<TMDIChild*> projects;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    windows[i].Caption = QStringLiteral("C:\\cuts\\%1.plt").arg(i);
    projects.push_back(&windows[i]);
  }
  TfDlgSeryjne form(projects);
  form.FormCreate();
  form.feuY_Przesuniecie.SetValue(5);  // mm
  SerialCutDialog dialog(form);
  dialog.resize(dialog.minimumSize());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  auto* count = dialog.findChild<TFltEditWidget*>(QStringLiteral("felloscPowtorzenSer"));
  auto* shift = dialog.findChild<TFltEditWidget*>(QStringLiteral("feuY_Przesuniecie"));
  ASSERT_TRUE(count && shift);
  // Fixed notation with the unit's decimals, not every digit of 5 mm in inches.
  EXPECT_EQ(shift->Field()->text(), QStringLiteral("0.197"));

  count->setFocus();
  QTest::keyClick(count->Field(), Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(shift->Field()->hasFocus() || shift->hasFocus());
  QTest::keyClick(shift->Field(), Qt::Key_Enter);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.confirmButton()->hasFocus());
  QTest::keyClick(dialog.confirmButton(), Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);

  QTableWidget* grid = dialog.grid();
  EXPECT_TRUE(grid->horizontalHeader()->isVisible());
  const QFontMetrics metrics(grid->font());
  const QFontMetrics headerMetrics(grid->horizontalHeader()->font());
  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("25.7142857142857"));
  EXPECT_GT(grid->columnWidth(1), metrics.horizontalAdvance(grid->item(0, 1)->text()));
  EXPECT_GT(grid->columnWidth(1),
            headerMetrics.horizontalAdvance(grid->horizontalHeaderItem(1)->text()));
  // Scrolled to the last row, the header is still where it was.
  const int headerTop = grid->horizontalHeader()->mapTo(&dialog, QPoint(0, 0)).y();
  grid->scrollToBottom();
  EXPECT_EQ(grid->horizontalHeader()->mapTo(&dialog, QPoint(0, 0)).y(), headerTop);
  EXPECT_TRUE(grid->horizontalHeader()->isVisible());
  CurrentUnit = 0;
}

}  // namespace
}  // namespace vm::ui
