// The operating system's country setting as a telephone country code.
//
// The language choice at start-up is keyed by telephone codes (1, 48, 49, ...).
// Here the code comes from the territory of the system locale. No territory
// (the C / POSIX locale) and a territory the table does not know give 0, no
// country: the language is then US English, but no country's presets apply.
// Tests pin the code with SetCountryCodeOverride.
#pragma once

#include <optional>

class QLocale;

namespace vm::platform {

// Telephone country code of the system locale's territory (0: none known).
int SystemCountryCode();

// Telephone country code of a locale's territory (0: none known).
int CountryCodeOfLocale(const QLocale& locale);

// Replaces what SystemCountryCode reports until cleared (std::nullopt).
void SetCountryCodeOverride(std::optional<int> code);

// Telephone code of a QLocale::Territory value, 0 when the table lacks it.
int TelephoneCodeOfTerritory(int territory);

}  // namespace vm::platform
