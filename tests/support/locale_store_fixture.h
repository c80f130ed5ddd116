// A fresh settings store in an empty program folder, under the locale named by
// the test's parameter ("ar_SA", "de_DE", "C", ...), with the US texts; the C
// locale comes back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "drawing/definicje.h"
#include "shell/fltedit_format.h"
#include "shell/interfejs.h"
#include "shell/konfig.h"

namespace vm::test {

// Arabic-script (U+066B, Arabic-Indic and Persian digits), comma and point locales.
inline constexpr const char* kTestLocales[] = {"ar_SA", "fa_IR", "de_DE", "pl_PL", "C"};

class LocaleStoreTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ResetDrawingGlobals();
    ExeDir = dir_.path() + "/";
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(InstallLanguageFile(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/Velmarosta_US.xml")));
    ResetDlgkonfig();
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    ResetDlgkonfig();
    ResetDrawingGlobals();
    InstallInterfejs(nullptr);
  }
  // The locale's decimal separator as text.
  static QString Dp() { return QString(LocaleDecimalPoint()); }

  QTemporaryDir dir_;
};

}  // namespace vm::test
