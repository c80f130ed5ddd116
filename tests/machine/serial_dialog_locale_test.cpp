// The serial-cut dialog under every locale: its own default angles, angles
// typed with the locale's separator and digits, and its two edits read back.
#include <QLocale>
#include <memory>

#include "drawing/definicje.h"
#include "machine/link_fixture.h"
#include "machine/serial_cut_dialog.h"
#include "project/okno_plt.h"
#include "shell/fltedit_format.h"
#include "support/locale_store_fixture.h"

namespace vm::test {
namespace {

// Runs each test once per entry of kTestLocales, with that locale as the default QLocale for the
// whole test.
class SerialDialogLocale : public LinkTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
  }
  void TearDown() override {
    // The C locale goes back before LinkTest's own teardown, so later tests do not inherit this
    // locale's separator.
    QLocale::setDefault(QLocale::c());
    LinkTest::TearDown();
  }
};

TEST_P(SerialDialogLocale, DefaultAndTypedAnglesAreAccepted) {
  const QString dp(LocaleDecimalPoint());
  std::vector<std::unique_ptr<TMDIChild>> windows;
  std::vector<TMDIChild*> list;
  // Seven windows make the default angle 180 / 7, about 25.714, a value with no short decimal
  // form, so the grid text is checked to fourteen significant digits.
  for (int i = 0; i < 7; ++i) {
    windows.push_back(std::make_unique<TMDIChild>());
    windows.back()->Caption = QStringLiteral("%1.plt").arg(i);
    list.push_back(windows.back().get());
  }
  TfDlgSeryjne d(list);
  d.FormCreate();
  // 180 / 7 in the locale's own form, as the grid shows it.
  EXPECT_EQ(d.Cells[1][1], "25" + dp + "7142857142857");
  d.Cells[2][1] = QStringLiteral(u"\u0664\u0665") + dp + QStringLiteral(u"\u0665");  // 45.5
  // Both separators are typed whatever the locale, and each must still read back as its number.
  d.Cells[3][1] = "-12.25";
  d.Cells[4][1] = "12,75";
  d.felloscPowtorzenSer.SetText("2");
  d.feuY_Przesuniecie.SetText("1" + dp + "5");
  // The edit's exit runs before OK, as it would when focus leaves the field.
  d.feuY_Przesuniecie.DoExit();

  EXPECT_EQ(d.btnZatwierdzClick(), ModalResult::OK) << messages.lastText().toStdString();
  EXPECT_TRUE(messages.requests.isEmpty());
  EXPECT_NEAR(windows[0]->PassAngle, 180.0 / 7, 1e-12);
  EXPECT_EQ(windows[1]->PassAngle, 45.5);
  EXPECT_EQ(windows[2]->PassAngle, -12.25);
  EXPECT_EQ(windows[3]->PassAngle, 12.75);
  // Window 6's cell was never edited, so it keeps the default angle.
  EXPECT_NEAR(windows[6]->PassAngle, 180.0 / 7, 1e-12);
  EXPECT_EQ(SerialPassesLeft, 2);
  EXPECT_EQ(SerialPassStep, 1.5);
}

// Each instance is named after its locale string.
INSTANTIATE_TEST_SUITE_P(Locales, SerialDialogLocale, ::testing::ValuesIn(kTestLocales),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vm::test
