// Numbers under every locale: what an edit shows it reads back, for every
// edit kind (plain, length, speed, keypad), typed key by key and through the
// settings file, with the separators and digits of Arabic-script, comma and
// point locales.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include "drawing/definicje.h"
#include "drawing/units.h"
#include "shell/fltedit.h"
#include "shell/fltedit_format.h"
#include "shell/konfig.h"
#include "shell/message_recorder.h"
#include "shell/numpad.h"
#include "support/locale_store_fixture.h"
#include "support/test_support.h"

namespace vm {
namespace {

class LocaleNumbers : public test::LocaleStoreTest {
 protected:
  // Types `keys` into the edit as the widget does: each key through the filter,
  // an accepted one appended to the text.
  static void Type(TNumericEdit& e, const QString& keys) {
    QString text;
    for (QChar c : keys)
      if (const auto accepted = e.KeyPress(c)) text.append(*accepted);
    e.SetText(text);
  }
};

TEST_P(LocaleNumbers, TheLocalesOwnFormsRead) {
  const QLocale locale;
  const QChar dp = LocaleDecimalPoint();
  EXPECT_EQ(QString(dp), locale.decimalPoint());
  for (double v : {99.5, -0.5, 25.7142857142857, 0.001, -999.25}) {
    SCOPED_TRACE(v);
    // The edits' own display, and the locale's (its digits, minus sign and
    // direction marks).
    EXPECT_EQ(ParseFloatText(FormatGeneral(v, dp)), v);
    EXPECT_EQ(ParseFloatText(locale.toString(v, 'g', 15)), v)
        << locale.toString(v, 'g', 15).toStdString();
    EXPECT_EQ(ParseFloatText(FormatFloat(v, TFloatFormat::ffFixed, 8, 3, dp)),
              ParseFloatText(QString::number(v, 'f', 3)));
  }
}

TEST_P(LocaleNumbers, EveryEditKindReadsBackWhatItShows) {
  TDlgkonfig& k = Dlgkonfig();
  struct Case {
    TNumericEdit& edit;
    double value;
  } cases[] = {
      {k.skala, 99.5},               // plain
      {k.feKalibracjaX, 0.5},        // plain, negative range
      {k.work_power, 33.25},         // plain
      {k.Xwrzeciona, -12.25},        // length
      {k.Srednicamaterialu, 123.5},  // length
      {k.szybkoscObrobki, 987.5},    // speed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit.Name().toStdString());
    c.edit.SetValue(c.value);
    EXPECT_TRUE(c.edit.Text().contains(Dp())) << c.edit.Text().toStdString();
    EXPECT_EQ(c.edit.Value(), c.value);
    // Leaving the field keeps it.
    c.edit.SetText(c.edit.Text());
    c.edit.DoExit();
    EXPECT_EQ(c.edit.Value(), c.value);
  }
  // A length shown in inches reads back what its text says.
  k.radiounit.SetItemIndex(1);
  EXPECT_EQ(k.Xwrzeciona.Text(), "-0" + Dp() + "482");
  k.Xwrzeciona.SetText(k.Xwrzeciona.Text());
  k.Xwrzeciona.DoExit();
  EXPECT_DOUBLE_EQ(k.Xwrzeciona.Value(), UnitToMm(1, -0.482));
}

TEST_P(LocaleNumbers, TypingTakesTheLocalesSeparatorAndDigits) {
  const bool latinSeparator = Dp() == "." || Dp() == ",";
  // The separator key of the locale; "." gives the separator where the
  // locale's is neither "." nor ",".
  for (const QString& sep : {Dp(), QStringLiteral(".")}) {
    if (sep == "." && Dp() != "." && latinSeparator) continue;  // refused there
    TFltEdit plain("p");
    plain.SetMinValue(1);
    plain.SetMaxValue(1000);
    Type(plain, "99" + sep + "5");
    EXPECT_EQ(plain.Text(), "99" + Dp() + "5");
    EXPECT_EQ(plain.Value(), 99.5);
    TFltEditU length("u");
    length.SetffFormat(TFloatFormat::ffFixed);
    length.SetPrecision(8);
    length.SetDigit(3);
    length.SetMinValue(-1000);
    length.SetMaxValue(1000);
    Type(length, "-12" + sep + "25");
    length.DoExit();
    EXPECT_EQ(length.Value(), -12.25);
    EXPECT_EQ(length.Text(), "-12" + Dp() + "250");
  }
  // Arabic-Indic and Persian digits, as their keyboards type them.
  for (const QString& digits : {QStringLiteral(u"\u0669\u0669"), QStringLiteral(u"\u06F9\u06F9")}) {
    TFltEdit plain("p");
    Type(plain, digits + Dp() + QStringLiteral(u"\u0665"));
    EXPECT_EQ(plain.Value(), 99.5) << plain.Text().toStdString();
  }
}

TEST_P(LocaleNumbers, KeypadTextIsTakenOver) {
  TNumPadForm pad;
  pad.FormActivate();
  for (QChar key : {QChar('-'), QChar('1'), LocaleDecimalPoint(), QChar('5')})
    EXPECT_TRUE(pad.ButtonClick(key));
  EXPECT_EQ(pad.Text(), "-1" + Dp() + "5");
  EXPECT_EQ(TNumPadForm::ButtonpCaption(), Dp());
  TFltEdit plain("p");
  plain.SetMinValue(-5);
  plain.SetMaxValue(5);
  plain.TakeKeypadText(pad.Text());
  EXPECT_EQ(plain.Value(), -1.5);
  TFltEditU length("u");
  length.SetMinValue(-1000);
  length.SetMaxValue(1000);
  length.TakeKeypadText(pad.Text());
  EXPECT_EQ(length.Value(), -1.5);
}

TEST_P(LocaleNumbers, SettingsFileRoundTrip) {
  ScopedMessageRecorder boxes;
  TDlgkonfig& k = Dlgkonfig();
  k.skala.SetValue(99.5);
  k.feKalibracjaX.SetValue(0.5);
  k.work_power.SetValue(12.5);
  k.Ynarzedzia.SetValue(-7.125);
  k.PrzeSpeed.SetValue(1234.5);
  k.AutoSave.SetChecked(true);
  k.FormActivate();
  EXPECT_TRUE(k.OkClick());
  const QByteArray text = test::ReadAll(ExeDir + "Velmarosta.tcf");
  for (const char* line :
       {"skala := 99.5\r\n", "feKalibracjaX := 0.5\r\n", "work_power := 12.5\r\n",
        "Ynarzedzia := -7.125\r\n", "PrzeSpeed := 1234.5\r\n"})
    EXPECT_TRUE(text.contains(line)) << line << text.constData();

  ResetDlgkonfig();
  TDlgkonfig& again = Dlgkonfig();
  again.FormCreate();
  EXPECT_EQ(again.skala.Value(), 99.5);
  EXPECT_EQ(again.skala.Text(), "99" + Dp() + "5");
  EXPECT_EQ(again.feKalibracjaX.Value(), 0.5);
  EXPECT_EQ(again.work_power.Value(), 12.5);
  EXPECT_EQ(again.Ynarzedzia.Value(), -7.125);
  EXPECT_EQ(again.PrzeSpeed.Value(), 1234.5);
  // Showing and confirming the dialog again writes the same file.
  again.FormActivate();
  EXPECT_TRUE(again.OkClick());
  EXPECT_EQ(test::ReadAll(ExeDir + "Velmarosta.tcf"), text);
  EXPECT_TRUE(boxes.requests.isEmpty()) << boxes.lastText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleNumbers, ::testing::ValuesIn(test::kTestLocales),
                         [](const auto& info) { return std::string(info.param); });

TEST(NumberText, ArabicScriptFormsAndRefusals) {
  struct Case {
    const char16_t* text;
    std::optional<double> value;
  } cases[] = {
      {u"99\u066B5", 99.5},
      {u"\u0669\u0669\u066B\u0665", 99.5},
      {u"\u06F2\u06F5\u066B\u06F7", 25.7},
      {u"\u200E\u2212\u06F1\u066B\u06F5", -1.5},  // fa_IR minus
      {u"\u061C-\u0661\u066B\u0665", -1.5},       // ar_SA minus
      {u" 12,5 ", 12.5},
      {u"1.5e3", 1500},
      {u"+3", 3},
      {u"1\u066C000", std::nullopt},  // a group separator is no decimal one
      {u"1 5", std::nullopt},
      {u"1.5.1", std::nullopt},
      {u"inf", std::nullopt},
      {u"--1", std::nullopt},
      {u"1e+5", std::nullopt},
      {u"\u066B", std::nullopt},
      {u"", std::nullopt},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(ParseFloatText(text), c.value) << text.toStdString();
  }
}

TEST(NumberText, FilesKeepAnEightBitSeparator) {
  for (const char* name : {"ar_SA", "fa_IR", "ps_AF", "C"}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    EXPECT_EQ(FileDecimalPoint(), QChar('.')) << name;
  }
  QLocale::setDefault(QLocale(QStringLiteral("pl_PL")));
  EXPECT_EQ(FileDecimalPoint(), QChar(','));
  QLocale::setDefault(QLocale::c());
}

}  // namespace
}  // namespace vm
