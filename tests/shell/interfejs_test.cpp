// Language choice, language-file checks and text lookup.
#include "shell/interfejs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "drawing/definicje.h"
#include "platform/country_code.h"
#include "shell/message_recorder.h"
#include "shell/options.h"
#include "support/test_support.h"

namespace vm {
namespace {

// Builds a minimal language file whose Universal/lang text is the marker, so
// Translate("Universal", "lang") shows which file was read; the nostr element has no str
// attribute. The defaults give the accepted root, name and version, and each test varies one of
// them.
QByteArray LanguageXml(const QByteArray& marker, const QByteArray& root = "interface",
                       const QByteArray& attrs = R"(name="Velmarosta" version="1.0")") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " " + attrs +
         ">\n  <Universal>\n    <lang str=\"" + marker + "\"/>\n    <nostr/>\n  </Universal>\n</" +
         root + ">\n";
}

// A program folder holding the language files of the given codes.
class LanguageFolder : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary folder as the program folder, so language files from one test
  // never reach another.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The trailing slash is needed because Path appends the file name to ExeDir directly.
    ExeDir = dir_.path() + "/";
    ResetCommandLine();
  }
  // Undoes every global the tests touch (drawing globals, command line, country override,
  // installed interface), so Tr in later tests starts with no interface.
  void TearDown() override {
    ResetDrawingGlobals();
    ResetCommandLine();
    platform::SetCountryCodeOverride(std::nullopt);
    InstallInterfejs(nullptr);
  }
  // Files are looked up as Velmarosta_<code>.xml in the program folder, for example
  // Velmarosta_PL.xml for "PL".
  QString Path(const QString& code) const { return ExeDir + "Velmarosta_" + code + ".xml"; }
  void Write(const QString& code, const QByteArray& xml) {
    ASSERT_TRUE(test::WriteAll(Path(code), xml));
  }
  // Each file's marker is its own code, so a loaded "PL" file translates Universal/lang to "PL".
  void WriteLanguages(std::initializer_list<const char*> codes) {
    for (const char* c : codes) Write(c, LanguageXml(c));
  }

  QTemporaryDir dir_;
};

// Country and command-line switches against the language, country code and dealer chosen; only US,
// PL, FR, DE and SA files exist.
TEST_F(LanguageFolder, DetectionTable) {
  WriteLanguages({"US", "PL", "FR", "DE", "SA"});
  struct Case {
    int country;
    QStringList args;
    const char* language;
    int code;
    const char* dealer;
  };
  // As the rows show, a switch overrides the country ("PL" on country 1 gives PL) but keeps
  // country 1's dealer, switches match in any letter case, FR wins over DE in either order,
  // unknown switches such as "PLX" change nothing, and "GB" gives US even on a Polish system.
  const Case cases[] = {
      {44, {}, "US", 1, ""},
      {0, {}, "US", 1, ""},  // no country (no territory): no dealer preset
      {1, {}, "US", 1, "TARVIK"},
      {1, {"PL"}, "PL", 48, "TARVIK"},
      {48, {}, "PL", 48, ""},
      {49, {"pl"}, "PL", 48, ""},
      {44, {"FR", "DE"}, "FR", 33, ""},
      {44, {"DE", "FR"}, "FR", 33, ""},
      {48, {"GB"}, "US", 1, ""},
      {44, {"polska", "ESPANOL"}, "ES", 34, ""},
      {966, {}, "SA", 966, ""},
      {48, {"PLX", "D:ABC"}, "PL", 48, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.country << " " << c.args.join(' ').toStdString());
    SetCommandLine(c.args);
    // Set to a non-empty value before each case, so an expected "" proves detection overwrites the
    // dealer rather than leaving it as found.
    DealerId = "OLD";
    ScopedMessageRecorder rec;
    tInterfejs t;
    // Returns true for every row, including ES, whose file is missing, because the fallback to US
    // succeeds.
    const bool loaded = t.DetectLanguage(c.country);
    EXPECT_EQ(t.LanguageCode(), c.language);
    EXPECT_EQ(t.CountryCode(), c.code);
    EXPECT_EQ(DealerId, c.dealer);
    // ES has no file here: it falls back to US silently.
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(rec.requests.isEmpty());
  }
}

// Country 48 comes from the override, so Create picks PL without any switch; after
// InstallInterfejs the free Tr function answers from the same texts.
TEST_F(LanguageFolder, CreateUsesSystemCountryAndLoadsTexts) {
  WriteLanguages({"US", "PL"});
  platform::SetCountryCodeOverride(48);
  ScopedMessageRecorder rec;
  auto t = tInterfejs::Create();
  EXPECT_TRUE(t->Loaded());
  EXPECT_FALSE(t->RightToLeft());
  EXPECT_EQ(t->Translate("Universal", "lang"), "PL");
  InstallInterfejs(std::move(t));
  EXPECT_EQ(Tr("Universal", "lang"), "PL");
  EXPECT_TRUE(rec.requests.isEmpty());
}

// The switch asks for PL, but only the US file exists: the US texts load and no message is raised.
TEST_F(LanguageFolder, ChosenLanguageMissingFallsBackToUsWithoutMessage) {
  WriteLanguages({"US"});
  SetCommandLine({"PL"});
  ScopedMessageRecorder rec;
  tInterfejs t;
  ASSERT_TRUE(t.DetectLanguage(1));
  EXPECT_EQ(t.Translate("Universal", "lang"), "US");
  EXPECT_TRUE(rec.requests.isEmpty());
}

// LanguageCode is the language asked for, LoadedLanguageCode the file actually read;
// ToolkitLanguageOf maps the loaded code to the toolkit's language name, empty for US.
TEST_F(LanguageFolder, TheLoadedFileNamesTheToolkitsLanguage) {
  WriteLanguages({"US", "PL"});
  struct Case {
    int country;
    QStringList args;
    const char* asked;
    const char* loaded;
    const char* toolkit;
  } cases[] = {
      {48, {}, "PL", "PL", "pl"},   {49, {}, "DE", "US", ""},  // German system, no German file
      {44, {"DE"}, "DE", "US", ""},                            // the "DE" switch likewise
      {966, {}, "SA", "US", ""},    {1, {}, "US", "US", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country);
    SetCommandLine(c.args);
    tInterfejs t;
    ASSERT_TRUE(t.DetectLanguage(c.country));
    EXPECT_EQ(t.LanguageCode(), c.asked);
    EXPECT_EQ(t.LoadedLanguageCode(), c.loaded);
    EXPECT_EQ(ToolkitLanguageOf(t.LoadedLanguageCode()), c.toolkit);
  }
  EXPECT_EQ(ToolkitLanguageOf("SA"), "ar");
  EXPECT_EQ(ToolkitLanguageOf("CN"), "zh_CN");
}

// A directory at the PL file's path is passed over as if absent, so the US file is used.
TEST_F(LanguageFolder, AFolderNamedLikeALanguageFileIsNoFile) {
  WriteLanguages({"US"});
  ASSERT_TRUE(QDir().mkpath(Path("PL")));
  ScopedMessageRecorder rec;
  tInterfejs t;
  EXPECT_TRUE(t.DetectLanguage(48));
  EXPECT_EQ(t.LoadedLanguageCode(), "US");
  EXPECT_EQ(t.Translate("Universal", "lang"), "US");
  EXPECT_TRUE(rec.requests.isEmpty()) << rec.lastText().toStdString();

  // With a folder in the place of the US file as well, no file is found.
  ASSERT_TRUE(QFile::remove(Path("US")));
  ASSERT_TRUE(QDir().mkpath(Path("US")));
  // With both paths now folders, loading fails and the message names the US file, the fallback,
  // not the PL file asked for.
  EXPECT_FALSE(t.LoadLanguage("PL"));
  EXPECT_EQ(rec.lastText(), "Application could't work without file: \r\n" + Path("US"));
}

TEST_F(LanguageFolder, NoFileAtAllNamesTheUsFile) {
  ScopedMessageRecorder rec;
  tInterfejs t;
  // With no file at all, exactly one error message names the US path, again the fallback rather
  // than PL.
  EXPECT_FALSE(t.LoadLanguage("PL"));
  ASSERT_EQ(rec.requests.size(), 1);
  EXPECT_EQ(rec.lastText(), "Application could't work without file: \r\n" + Path("US"));
  EXPECT_EQ(rec.requests[0].caption, "Configuration error");
  EXPECT_EQ(rec.requests[0].icon, MessageIcon::Error);
}

// Rewrites the US file per case and checks whether LoadLanguage accepts it and which message it
// raises.
TEST_F(LanguageFolder, FileChecks) {
  struct Case {
    const char* what;
    QByteArray xml;
    const char* message;  // nullptr: accepted
  };
  // The rows show that the root name is case-sensitive while the name attribute's value is not,
  // that the version must be exactly "1.0", and that empty, truncated or binary content counts as
  // corruption.
  const Case cases[] = {
      {"valid", LanguageXml("US"), nullptr},
      {"title in small letters",
       LanguageXml("US", "interface", R"(name="velmarosta" version="1.0")"), nullptr},
      {"root with capital I", LanguageXml("US", "Interface"), "Invalid file structure: "},
      {"no name", LanguageXml("US", "interface", R"(version="1.0")"), "Invalid file structure: "},
      {"no version", LanguageXml("US", "interface", R"(name="Velmarosta")"),
       "Invalid file structure: "},
      {"foreign program", LanguageXml("US", "interface", R"(name="Other" version="1.0")"),
       "Incompatibile file version: "},
      {"third version part", LanguageXml("US", "interface", R"(name="Velmarosta" version="1.0.0")"),
       "Incompatibile file version: "},
      {"other version", LanguageXml("US", "interface", R"(name="Velmarosta" version="1.1")"),
       "Incompatibile file version: "},
      {"parser rejects it", "<interface name=\"Velmarosta\" version=\"1.0\"><Universal>",
       "Corruption detected in file: "},
      {"empty file", "", "Corruption detected in file: "},
      {"binary garbage", QByteArray("\x00\xff\xfe<", 4), "Corruption detected in file: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("US", c.xml);
    ScopedMessageRecorder rec;
    tInterfejs t;
    const bool ok = t.LoadLanguage("US");
    EXPECT_EQ(ok, c.message == nullptr);
    // A rejected file leaves no texts, so the lookup falls back to "error".
    EXPECT_EQ(t.Translate("Universal", "lang"), ok ? "US" : "error");
    if (c.message == nullptr) {
      EXPECT_TRUE(rec.requests.isEmpty());
    } else {
      ASSERT_EQ(rec.requests.size(), 1);
      // The message is the reason text, a CR-LF, then the full file path.
      EXPECT_EQ(rec.lastText(), QString::fromLatin1(c.message) + "\r\n" + Path("US"));
      EXPECT_EQ(rec.requests[0].caption, "Configuration error");
      EXPECT_FALSE(rec.requests[0].rightToLeft);
    }
  }
}

// A damaged file must stop the start with a message naming it, never silently.
TEST_F(LanguageFolder, CreateWithUnparsableFileReportsCorruption) {
  // A truncated file: Create must not throw but report it and return an interface that is not
  // loaded.
  Write("US", "<interface name=\"Velmarosta\"");
  platform::SetCountryCodeOverride(1);
  ScopedMessageRecorder rec;
  std::unique_ptr<tInterfejs> t;
  ASSERT_NO_THROW(t = tInterfejs::Create());
  EXPECT_FALSE(t->Loaded());
  ASSERT_EQ(rec.requests.size(), 1);
  EXPECT_EQ(rec.lastText(), "Corruption detected in file: \r\n" + Path("US"));
}

// Lookup rules, checked through the installed interface's global Tr.
TEST(Translate, LookupRules) {
  ScopedMessageRecorder rec;
  ASSERT_TRUE(
      InstallLanguageString("<interface name=\"Velmarosta\" version=\"1.0\">"
                            "<Universal><txtWer str=\"version\"/><empty str=\"\"/><nostr/>"
                            "<dup str=\"first\"/><dup str=\"second\"/>"
                            "<late/><late str=\"second\"/></Universal>"
                            "<Universal><other str=\"x\"/></Universal>"
                            "</interface>"));
  struct Case {
    const char* section;
    const char* key;
    const char* text;
  };
  // Section and key match case-sensitively; an empty str gives ""; an element without str gives
  // "error"; a duplicate key gives its first value; the second Universal section is never
  // searched; and "late" gives "error" because its first occurrence has no str, even though a
  // later one does.
  const Case cases[] = {
      {"Universal", "txtWer", "version"}, {"Universal", "empty", ""},
      {"Universal", "missing", "error"},  {"Universal", "nostr", "error"},
      {"universal", "txtWer", "error"},   {"Universal", "TXTWER", "error"},
      {"Nowhere", "txtWer", "error"},     {"Universal", "dup", "first"},
      {"Universal", "other", "error"},    {"Universal", "late", "error"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tr(c.section, c.key), c.text) << c.section << "/" << c.key;
  }
  // With no interface installed, Tr answers "error", as does a fresh tInterfejs that never loaded
  // a file.
  InstallInterfejs(nullptr);
  EXPECT_EQ(Tr("Universal", "txtWer"), "error");
  EXPECT_EQ(tInterfejs().Translate("Universal", "txtWer"), "error");
}

// Territories map to telephone codes; territories outside the table and AnyTerritory give 0.
TEST(CountryCode, TerritoryTableAndDefault) {
  EXPECT_EQ(platform::TelephoneCodeOfTerritory(QLocale::Poland), 48);
  EXPECT_EQ(platform::TelephoneCodeOfTerritory(QLocale::SaudiArabia), 966);
  EXPECT_EQ(platform::TelephoneCodeOfTerritory(QLocale::AnyTerritory), 0);
  platform::SetCountryCodeOverride(421);
  EXPECT_EQ(platform::SystemCountryCode(), 421);
  platform::SetCountryCodeOverride(std::nullopt);
  // Without an override the real system locale is read, so only a non-negative result can be
  // asserted.
  EXPECT_GE(platform::SystemCountryCode(), 0);
  // No territory (the C / POSIX locale) is no country, not the United States.
  EXPECT_EQ(platform::CountryCodeOfLocale(QLocale::c()), 0);
  EXPECT_EQ(platform::CountryCodeOfLocale(QLocale(QStringLiteral("pl_PL"))), 48);
  EXPECT_EQ(platform::CountryCodeOfLocale(QLocale(QStringLiteral("ar_SA"))), 966);
  // es_CL gives 0, the same as the C locale, since the table returns 0 for any territory it does
  // not list.
  EXPECT_EQ(platform::CountryCodeOfLocale(QLocale(QStringLiteral("es_CL"))), 0);
}

}  // namespace
}  // namespace vm
