// The settings dialog on screen under several locales: values typed key by key
// and entered on the keypad reach the settings file and read back; Load with
// Cancel, and Load of a file that is no settings file, leave every file alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "drawing/definicje.h"
#include "platform/country_code.h"
#include "shell/fltedit_format.h"
#include "shell/interfejs.h"
#include "shell/konfig.h"
#include "shell/message_recorder.h"
#include "shell/options.h"
#include "shell/ui/fltedit_widget.h"
#include "shell/ui/interfejs_ui.h"
#include "shell/ui/konfig_dialog.h"
#include "shell/ui/konfig_widgets.h"
#include "shell/ui/main_window.h"
#include "shell/ui/numpad_dialog.h"
#include "support/locale_store_fixture.h"
#include "support/test_support.h"

namespace vm {
namespace {

class KonfigDialogLocale : public test::LocaleStoreTest {
 protected:
  static ui::TFltEditWidget* Edit(QWidget* root, const char* name) {
    return root->findChild<ui::TFltEditWidget*>(QString::fromLatin1(name));
  }
  // Replaces the field's text key by key and leaves the field.
  static void TypeInto(ui::TFltEditWidget* w, const QString& keys) {
    ASSERT_TRUE(w);
    w->Field()->selectAll();
    for (QChar c : keys) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &press);
    }
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
  }
  // The key an operator presses for the decimal separator: the locale's own
  // where a keyboard has it, "." where the separator is U+066B.
  static QString SeparatorKey() {
    const QChar dp = LocaleDecimalPoint();
    return (dp == QLatin1Char('.') || dp == QLatin1Char(',')) ? QString(dp) : QStringLiteral(".");
  }
  // Answers the next file dialog with `path`.
  static void ChooseFileNext(const QString& path) {
    QTimer::singleShot(0, [path] {
      auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(fd);
      fd->selectFile(path);
      static_cast<QDialog*>(fd)->accept();  // QFileDialog::accept checks the name
    });
  }

  // The boxes of the settings store. A timer left running by an earlier test
  // of this program (the machine link's poll) may add boxes of its own when
  // the whole suite runs in one process; they are not counted here.
  QStringList SettingsBoxes() const {
    QStringList out;
    for (const MessageRequest& r : boxes_.requests) {
      for (const char* key : {"brakKonfiga", "zlyWierszKonfiga", "bladPlikuUstawien",
                              "nieJestPlikiemUstawien", "nazwaPlikuZaDluga"})
        if (r.text.startsWith(Tr("Configuration", key))) out.append(r.text);
    }
    return out;
  }

  ScopedMessageRecorder boxes_;
};

TEST_P(KonfigDialogLocale, TypedAndKeypadValuesReachTheFileAndReadBack) {
  const QString sep = SeparatorKey();
  const QString dp(LocaleDecimalPoint());
  TDlgkonfig& k = Dlgkonfig();
  {
    ui::TDlgkonfigDialog dialog(k);
    dialog.show();
    TypeInto(Edit(&dialog, "skala"), "99" + sep + "5");
    TypeInto(Edit(&dialog, "feKalibracjaX"), "-0" + sep + "5");
    TypeInto(Edit(&dialog, "Xwrzeciona"), "-12" + sep + "5");
    TypeInto(Edit(&dialog, "szybkoscObrobki"), "987" + sep + "5");
    // Persian digits, as a Persian keyboard types them: 7.5.
    TypeInto(Edit(&dialog, "CzasRozgrzewania"),
             QStringLiteral(u"\u06F7") + sep + QStringLiteral(u"\u06F5"));
    EXPECT_EQ(Edit(&dialog, "skala")->Field()->text(), "99" + dp + "5");
    EXPECT_EQ(Edit(&dialog, "Xwrzeciona")->Field()->text(), "-12" + dp + "5");

    // The keypad builds 12.5 with the locale's separator.
    bool seen = false;
    QTimer::singleShot(0, [&seen, &dp] {
      auto* pad = qobject_cast<ui::TNumPadDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(pad);
      seen = true;
      EXPECT_EQ(pad->Button("Buttonp")->text(), dp);
      for (const char* b : {"Button1", "Button2", "Buttonp", "Button5"}) pad->Button(b)->click();
      EXPECT_EQ(pad->windowTitle(), "12" + dp + "5");
      pad->Button("ButtonOK")->click();
    });
    auto* power = Edit(&dialog, "work_power");
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), power->mapToGlobal(QPointF(3, 3)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(power->Field(), &dbl);
    EXPECT_TRUE(seen);

    dialog.findChild<ui::TCheckBoxWidget*>("AutoSave")->click();
    dialog.findChild<QPushButton*>("Button1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(k.skala.Value(), 99.5);
  EXPECT_EQ(k.feKalibracjaX.Value(), -0.5);
  EXPECT_EQ(k.Xwrzeciona.Value(), -12.5);
  EXPECT_EQ(k.szybkoscObrobki.Value(), 987.5);
  EXPECT_EQ(k.CzasRozgrzewania.Value(), 7.5);
  EXPECT_EQ(k.work_power.Value(), 12.5);
  const QByteArray text = test::ReadAll(ExeDir + "Velmarosta.tcf");
  for (const char* line :
       {"skala := 99.5\r\n", "feKalibracjaX := -0.5\r\n", "Xwrzeciona := -12.5\r\n",
        "szybkoscObrobki := 987.5\r\n", "CzasRozgrzewania := 7.5\r\n", "work_power := 12.5\r\n"})
    EXPECT_TRUE(text.contains(line)) << line << text.constData();

  // The next start reads them back, and shows them in the locale's form.
  ResetDlgkonfig();
  TDlgkonfig& again = Dlgkonfig();
  again.FormCreate();
  ui::TDlgkonfigDialog dialog(again);
  dialog.show();
  EXPECT_EQ(Edit(&dialog, "skala")->Field()->text(), "99" + dp + "5");
  EXPECT_EQ(again.skala.Value(), 99.5);
  EXPECT_EQ(again.Xwrzeciona.Value(), -12.5);
  dialog.findChild<QPushButton*>("Button1")->click();
  EXPECT_EQ(test::ReadAll(ExeDir + "Velmarosta.tcf"), text);
  EXPECT_TRUE(SettingsBoxes().isEmpty()) << SettingsBoxes().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, KonfigDialogLocale, ::testing::ValuesIn(test::kTestLocales),
                         [](const auto& info) { return std::string(info.param); });

class KonfigDialogFiles : public KonfigDialogLocale {};

TEST_P(KonfigDialogFiles, LoadThenCancelAndANonSettingsFileWriteNothing) {
  ASSERT_TRUE(
      test::WriteAll(ExeDir + "Velmarosta.tcf", "skala := 100\r\nAutoSave := cbChecked\r\n"));
  ASSERT_TRUE(test::WriteAll(ExeDir + "foamA.tcf", "skala := 250\r\nAutoSave := cbChecked\r\n"));
  const QByteArray plot = "IN;SP1;PU0,0;PD4000,0;PU;\r\n";
  ASSERT_TRUE(test::WriteAll(ExeDir + "part.plt", plot));
  TDlgkonfig& k = Dlgkonfig();
  k.FormCreate();
  ui::TDlgkonfigDialog dialog(k);
  auto* load = dialog.findChild<QPushButton*>("Odczyt");
  ASSERT_TRUE(load);

  // Load foamA, then Cancel: the caption and the file name come back.
  dialog.show();
  ChooseFileNext(ExeDir + "foamA.tcf");
  load->click();
  EXPECT_EQ(k.skala.Value(), 250);
  EXPECT_EQ(dialog.windowTitle(), ExeDir + "foamA.tcf");
  dialog.findChild<QPushButton*>("cancel")->click();
  EXPECT_EQ(k.skala.Value(), 100);
  EXPECT_EQ(GlobalSettings().SettingsFile, "Velmarosta.tcf");

  // A drawing chosen in Load is reported and changes nothing.
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Velmarosta.tcf");
  ChooseFileNext(ExeDir + "part.plt");
  load->click();
  EXPECT_EQ(SettingsBoxes(), QStringList{Tr("Configuration", "nieJestPlikiemUstawien") + "\r\n" +
                                         ExeDir + "part.plt"});
  EXPECT_EQ(dialog.windowTitle(), "Velmarosta.tcf");
  TypeInto(Edit(&dialog, "skala"), "120");
  dialog.findChild<QPushButton*>("Button1")->click();

  EXPECT_EQ(test::ReadAll(ExeDir + "part.plt"), plot);
  EXPECT_EQ(test::ReadAll(ExeDir + "foamA.tcf"), "skala := 250\r\nAutoSave := cbChecked\r\n");
  EXPECT_TRUE(test::ReadAll(ExeDir + "Velmarosta.tcf").contains("skala := 120\r\n"));
  EXPECT_EQ(SettingsBoxes().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Locales, KonfigDialogFiles, ::testing::Values("ar_SA", "C"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ToolkitTranslation, FollowsTheLanguageFileInUse) {
  const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
  EXPECT_TRUE(ui::InstallToolkitTranslation("DE"));
  EXPECT_EQ(cancel(), "Abbrechen");
  // A German system with only the US file: the toolkit is English again.
  EXPECT_FALSE(ui::InstallToolkitTranslation("US"));
  EXPECT_EQ(cancel(), "Cancel");
  EXPECT_TRUE(ui::InstallToolkitTranslation("PL"));
  EXPECT_EQ(cancel(), "Anuluj");
  EXPECT_FALSE(ui::InstallToolkitTranslation(""));
  EXPECT_EQ(cancel(), "Cancel");

  // The program's start: beside the tests lie the US and PL files only. A
  // German system falls back to US, and so does the toolkit; Polish is Polish
  // in both.
  struct Case {
    int country;
    const char* text;
    const char* toolkitCancel;
  } cases[] = {{49, "US", "Cancel"}, {48, "PL", "Anuluj"}, {966, "US", "Cancel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country);
    ResetCommandLine();
    platform::SetCountryCodeOverride(c.country);
    {
      ui::TMainForm form;
      ASSERT_TRUE(form.FormCreate());
      ASSERT_TRUE(Interfejs());
      EXPECT_EQ(Interfejs()->LoadedLanguageCode(), c.text);
      EXPECT_EQ(cancel(), c.toolkitCancel);
    }
    platform::SetCountryCodeOverride(std::nullopt);
    InstallInterfejs(nullptr);
    ResetDrawingGlobals();
  }
  ui::InstallToolkitTranslation("US");
}

}  // namespace
}  // namespace vm
