/*
 * Picks the interface language and holds its texts for lookup. Create runs DetectLanguage, which
 * maps the system country code through a table, lets command-line switches override the result,
 * and passes the code to LoadLanguage. LoadLanguage finds the file, falling back to "US", and
 * hands it to LoadFile. LoadFile and LoadFromString both end in CheckAndKeep, which parses the
 * XML, checks the root element, its name and its version, and gathers every text into a hash. One
 * global instance lives in g_instance, replaced through InstallInterfejs, and Tr looks texts up on
 * it. Every failure is shown in a box with a fixed English caption.
 */
#include "shell/interfejs.h"

#include <QFile>
#include <QFileInfo>

#include "drawing/definicje.h"
#include "platform/country_code.h"
#include "shell/messages.h"
#include "shell/options.h"
#include "shell/program_info.h"
#include "shell/version.h"

namespace vm {

namespace {

// Owns the one instance. A pointer from Interfejs() dies when InstallInterfejs replaces or removes
// it.
std::unique_ptr<tInterfejs> g_instance;

// The loading messages come before any language is loaded, so they are the
// program's own texts, always in English and always left to right.
const QString kConfigCaption = QStringLiteral("Configuration error");

void ConfigError(const char* text, const QString& fileName) {
  ShowMessageBox(QString::fromLatin1(text) + QStringLiteral("\r\n") + fileName, true,
                 kConfigCaption);
}

struct CountryLanguage {
  int country;
  const char* language;
};

// A country code missing from this table counts as unknown in DetectLanguage and is replaced there
// by 1.
constexpr CountryLanguage kCountryLanguageMap[] = {
    {1, "US"},  {7, "RU"},  {33, "FR"}, {34, "ES"}, {36, "HU"},  {39, "IT"},
    {40, "RO"}, {48, "PL"}, {49, "DE"}, {86, "CN"}, {421, "SK"}, {966, "SA"},
};

// Up to three switch words; unused slots are nullptr and are skipped.
struct LanguageSwitch {
  const char* switches[3];
  const char* language;
  int country;
};

// Tested in this order; of several switches present the later one wins.
constexpr LanguageSwitch kSwitchTable[] = {
    {{"USA", "US", "GB"}, "US", 1},        {{"POLSKA", "PL", nullptr}, "PL", 48},
    {{"DE", nullptr, nullptr}, "DE", 49},  {{"RU", nullptr, nullptr}, "RU", 7},
    {{"CN", nullptr, nullptr}, "CN", 86},  {{"SK", nullptr, nullptr}, "SK", 421},
    {{"ITALY", "IT", nullptr}, "IT", 39},  {{"SPAIN", "ESPANOL", "ES"}, "ES", 34},
    {{"SA", nullptr, nullptr}, "SA", 966}, {{"HU", nullptr, nullptr}, "HU", 36},
    {{"RO", nullptr, nullptr}, "RO", 40},  {{"FR", nullptr, nullptr}, "FR", 33},
};

QString LanguageFileName(const QString& code) {
  // The parts are joined with no separator added, so for "PL" the name is the program folder
  // followed directly by the title and "_PL.xml".
  return ProgramFolder() + QString::fromLatin1(ApplicationTitle) + '_' + code + ".xml";
}

}  // namespace

QString ToolkitLanguageOf(const QString& languageCode) {
  static const struct {
    const char* language;
    const char* toolkit;
  } kToolkit[] = {{"PL", "pl"}, {"DE", "de"}, {"RU", "ru"}, {"CN", "zh_CN"}, {"SK", "sk"},
                  {"IT", "it"}, {"ES", "es"}, {"SA", "ar"}, {"HU", "hu"},    {"FR", "fr"}};
  // A linear search. "US", "RO" and any unknown code have no entry here and give the empty text.
  for (const auto& t : kToolkit)
    if (languageCode == QLatin1String(t.language)) return QString::fromLatin1(t.toolkit);
  return {};
}

QString LanguageOfCountry(int countryCode) {
  for (const CountryLanguage& c : kCountryLanguageMap) {
    if (c.country == countryCode) return QString::fromLatin1(c.language);
  }
  return QStringLiteral("US");
}

std::unique_ptr<tInterfejs> tInterfejs::Create() {
  auto instance = std::make_unique<tInterfejs>();
  instance->rightToLeft_ = false;
  // The result of detection, including a failed load, becomes Loaded().
  instance->loaded_ = instance->DetectLanguage();
  return instance;
}

bool tInterfejs::DetectLanguage() { return DetectLanguage(platform::SystemCountryCode()); }

bool tInterfejs::DetectLanguage(int countryCode) {
  // DealerId depends only on the system code. With system code 48 and the switch "US", the country
  // becomes 1 through the switch, yet DealerId stays empty.
  DealerId.clear();
  bool known = false;
  // An unknown code such as 44 becomes country 1 with language "US".
  for (const CountryLanguage& c : kCountryLanguageMap) known = known || c.country == countryCode;
  countryCode_ = known ? countryCode : 1;
  languageCode_ = LanguageOfCountry(countryCode_);
  if (known && countryCode == 1) DealerId = "TARVIK";

  // Every word of every entry is tested and each match overwrites both values. With both "PL" and
  // "FR" present, "FR" is the result; "GB" gives "US" and country 1.
  if (!CommandLineArguments().isEmpty()) {
    for (const LanguageSwitch& s : kSwitchTable) {
      for (const char* word : s.switches) {
        if (word != nullptr && HasSwitch(QString::fromLatin1(word))) {
          languageCode_ = QString::fromLatin1(s.language);
          countryCode_ = s.country;
        }
      }
    }
  }
  return LoadLanguage(languageCode_);
}

bool tInterfejs::LoadLanguage(const QString& languageCode) {
  // Only a file counts: a folder of that name is passed over like a missing file.
  QString code = languageCode;
  QString name = LanguageFileName(code);
  if (!QFileInfo(name).isFile()) {
    code = QStringLiteral("US");
    name = LanguageFileName(code);
    if (!QFileInfo(name).isFile()) {
      ConfigError("Application could't work without file: ", name);
      return false;
    }
  }
  if (!LoadFile(name)) return false;
  // Set only after a successful load; CheckAndKeep has already cleared it.
  loadedLanguageCode_ = code;
  return true;
}

bool tInterfejs::LoadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    // Present but unreadable: the program cannot run on it any more than on a
    // damaged one, and the operator must see which file it is.
    ConfigError("Corruption detected in file: ", path);
    loaded_ = false;
    return false;
  }
  return CheckAndKeep(f.readAll(), path);
}

bool tInterfejs::LoadFromString(const QByteArray& xml, const QString& fileName) {
  return CheckAndKeep(xml, fileName);
}

bool tInterfejs::CheckAndKeep(const QByteArray& xml, const QString& fileName) {
  // Everything from an earlier load is dropped before the checks, so a failed load leaves nothing
  // loaded and every lookup answers "error".
  loaded_ = false;
  loadedLanguageCode_.clear();
  root_ = QDomElement();
  document_ = QDomDocument();
  texts_.clear();
  QDomDocument doc;
  // A document the parser rejects has no usable root either: it is reported
  // the same way, and the program then ends on the result.
  const bool parsed = static_cast<bool>(doc.setContent(xml));
  const QDomElement root = parsed ? doc.documentElement() : QDomElement();
  if (root.isNull()) {
    ConfigError("Corruption detected in file: ", fileName);
    return false;
  }
  if (root.tagName() != QLatin1String("interface") || !root.hasAttribute(QStringLiteral("name")) ||
      !root.hasAttribute(QStringLiteral("version"))) {
    ConfigError("Invalid file structure: ", fileName);
    return false;
  }
  // The name is compared without regard to case, but the version must match the program's version
  // text exactly.
  if (root.attribute(QStringLiteral("name")).toUpper() !=
          QString::fromLatin1(ApplicationTitle).toUpper() ||
      root.attribute(QStringLiteral("version")) !=
          QString::fromLatin1(GetExeVersion(false, false))) {
    ConfigError("Incompatibile file version: ", fileName);
    return false;
  }
  // The document is kept next to root_ so that the element always has its document alive.
  document_ = doc;
  root_ = root;
  CollectTexts();
  loaded_ = true;
  return true;
}

// Only the first section element of each name is read, and within it only the first key of each
// name. A key without "str" still takes its place, holding no text.
void tInterfejs::CollectTexts() {
  texts_.clear();
  const QString str = QStringLiteral("str");
  for (QDomElement s = root_.firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) {
    if (texts_.contains(s.tagName())) continue;  // a repeated section is never looked at
    auto& keys = texts_[s.tagName()];
    for (QDomElement k = s.firstChildElement(); !k.isNull(); k = k.nextSiblingElement()) {
      if (keys.contains(k.tagName())) continue;
      keys.insert(k.tagName(),
                  k.hasAttribute(str) ? std::optional<QString>(k.attribute(str)) : std::nullopt);
    }
  }
}

QString tInterfejs::Translate(const char* section, const char* key) const {
  return Translate(QString::fromLatin1(section), QString::fromLatin1(key));
}

QString tInterfejs::Translate(QStringView section, QStringView key) const {
  static const QString kError = QStringLiteral("error");
  const auto s = texts_.constFind(section.toString());
  // A missing section, a missing key and a key without text all give the same "error" text.
  if (s == texts_.cend()) return kError;
  const auto k = s->constFind(key.toString());
  if (k == s->cend() || !k->has_value()) return kError;
  return **k;
}

tInterfejs* Interfejs() { return g_instance.get(); }

std::unique_ptr<tInterfejs> InstallInterfejs(std::unique_ptr<tInterfejs> instance) {
  // The previous instance goes back to the caller, who decides when it is destroyed.
  std::swap(g_instance, instance);
  return instance;
}

bool InstallLanguageFile(const QString& path) {
  auto instance = std::make_unique<tInterfejs>();
  const bool ok = instance->LoadFile(path);
  // The instance is installed even when its load failed, and Tr then answers "error" for every
  // key.
  InstallInterfejs(std::move(instance));
  return ok;
}

bool InstallLanguageString(const QByteArray& xml) {
  auto instance = std::make_unique<tInterfejs>();
  const bool ok = instance->LoadFromString(xml);
  InstallInterfejs(std::move(instance));
  return ok;
}

QString Tr(const char* section, const char* key) {
  // With no instance installed, the fixed text "error" comes back instead of a lookup.
  return g_instance ? g_instance->Translate(section, key) : QStringLiteral("error");
}

QString Tr(QStringView section, QStringView key) {
  return g_instance ? g_instance->Translate(section, key) : QStringLiteral("error");
}

}  // namespace vm
