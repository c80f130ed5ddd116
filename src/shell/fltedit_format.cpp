// Number text of the numeric edits and the settings files.
#include "shell/fltedit_format.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vm {
namespace {

// Significant digits (at most `precision`, trailing zeros dropped) and the
// decimal exponent of |v|, v != 0: v = 0.d1d2d3... * 10^(exp + 1).
struct Digits {
  std::string digits;
  int exp = 0;
};

// Rounds |v| to `precision` significant digits by asking to_chars for scientific form with
// precision - 1 decimals, then keeps the mantissa characters before 'e' without the point as the
// digits and reads the text after 'e' as the exponent. For example, 1234.5 at precision 3 gives
// "1.23e+03", so the digits are "123" and exp is 3. Every caller passes a precision from 1 to 18.
Digits SignificantDigits(double v, int precision) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                         precision - 1);
  std::string s(buf, r.ptr);
  const auto e = s.find('e');
  Digits d;
  d.exp = std::atoi(s.c_str() + e + 1);
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits.push_back(s[i]);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Plain decimal notation of the digits (no exponent).
std::string PlainFromDigits(const Digits& d, bool negative) {
  std::string out = negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  // A number below 1 needs -exp - 1 zeros after "0.". For example, digits "12" with exp -3 give
  // "0.0012".
  if (d.exp < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exp - 1), '0');
    out += d.digits;
  } else if (d.exp + 1 >= n) {
    out += d.digits;
    out.append(static_cast<std::size_t>(d.exp + 1 - n), '0');
  } else {
    // Here the point falls inside the digits, after exp + 1 of them. For example, "123" with exp 1
    // gives "12.3".
    out += d.digits.substr(0, static_cast<std::size_t>(d.exp + 1));
    out += '.';
    out += d.digits.substr(static_cast<std::size_t>(d.exp + 1));
  }
  return out;
}

// The helpers above only ever write '.', so the wanted separator replaces it at the end. Their
// text is pure ASCII, so reading it as Latin-1 is exact.
QString WithSeparator(const std::string& s, QChar decimalPoint) {
  QString q = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  q.replace(QLatin1Char('.'), decimalPoint);
  return q;
}

// Drops the sign of a text that shows only zeros ("-0.000" -> "0.000").
std::string DropNegativeZero(std::string s) {
  // Rounding a tiny negative value to few digits can leave only zeros behind its minus sign. Any
  // digit from 1 to 9 keeps the sign.
  if (!s.empty() && s[0] == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
  return s;
}

// When fixedMantissaDigits is given, the digits dropped as trailing zeros come back so that the
// mantissa shows exactly that many. minExpDigits left-pads the exponent. For example, 1500 at
// precision 4 with minExpDigits 2 gives digits "15" padded to "1500", so the text is "1.500E+03".
std::string ExponentForm(const Digits& d, bool negative, int minExpDigits, bool plusSign,
                         int fixedMantissaDigits) {
  std::string out = negative ? "-" : "";
  std::string digits = d.digits;
  if (fixedMantissaDigits > 0 && static_cast<int>(digits.size()) < fixedMantissaDigits)
    digits.append(static_cast<std::size_t>(fixedMantissaDigits) - digits.size(), '0');
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  out += 'E';
  if (d.exp < 0)
    out += '-';
  else if (plusSign)
    out += '+';
  std::string e = std::to_string(std::abs(d.exp));
  while (static_cast<int>(e.size()) < minExpDigits) e.insert(e.begin(), '0');
  return out + e;
}

// Switches to exponent form only for exp < -5 or exp >= precision. At precision 15, 0.00001 (exp
// -5) stays plain, while 1e15 (exp 15) becomes "1E15", with no plus sign and no exponent padding.
std::string General(double v, int precision) {
  // Non-finite values and zero are answered before SignificantDigits runs, so it only ever sees a
  // finite, nonzero value.
  if (!std::isfinite(v)) return std::isnan(v) ? "NAN" : (v > 0 ? "INF" : "-INF");
  if (v == 0) return "0";
  const Digits d = SignificantDigits(v, precision);
  if (d.exp < -5 || d.exp >= precision) return ExponentForm(d, v < 0, 0, false, 0);
  return DropNegativeZero(PlainFromDigits(d, v < 0));
}

std::string Fixed(double v, int digits) {
  char buf[400];
  // The 400-character buffer holds the roughly 309 integer digits of the largest double plus at
  // most 18 decimals. If to_chars still reports an error, the general form at 15 digits is used
  // instead.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
  if (r.ec != std::errc()) return General(v, 15);
  return DropNegativeZero(std::string(buf, r.ptr));
}

// Uses the first character of the locale's group separator, or a space when it has none. If that
// character equals the decimal point, a space or a comma takes its place so the two never
// coincide.
QString GroupThousands(const QString& s, QChar decimalPoint) {
  QChar group = QLocale().groupSeparator().isEmpty() ? QChar(' ') : QLocale().groupSeparator()[0];
  if (group == decimalPoint) group = (decimalPoint == QLatin1Char(',')) ? QChar(' ') : QChar(',');
  qsizetype start = s.startsWith(QLatin1Char('-')) ? 1 : 0;
  qsizetype end = s.indexOf(decimalPoint);
  if (end < 0) end = s.size();
  QString out = s;
  // Inserts from the decimal point leftwards, so the positions further left stay valid, and stops
  // before any leading minus. For example, "-1234567.5" with start 1 and end 8 gets separators at
  // 5 and then 2, giving "-1,234,567.5".
  for (qsizetype i = end - 3; i > start; i -= 3) out.insert(i, group);
  return out;
}

}  // namespace

QChar FileDecimalPoint() {
  const QChar c = LocaleDecimalPoint();
  // Only a comma is kept. Every other locale separator, U+066B included, becomes '.'.
  return c == QLatin1Char(',') ? c : QLatin1Char('.');
}

QChar LocaleDecimalPoint() {
  const QString dp = QLocale().decimalPoint();
  return dp.isEmpty() ? QChar('.') : dp[0];
}

QString FormatGeneral(double v, QChar decimalPoint) {
  return WithSeparator(General(v, 15), decimalPoint);
}

QString FormatFloat(double v, TFloatFormat format, int precision, int digits, QChar decimalPoint) {
  // A precision outside 1..18 becomes 15 and digits are clamped to 0..18, so the helpers below get
  // valid to_chars precisions. Non-finite values always take the general form, whatever the
  // format.
  if (precision <= 0 || precision > 18) precision = 15;
  if (digits < 0) digits = 0;
  if (digits > 18) digits = 18;
  if (!std::isfinite(v)) return WithSeparator(General(v, precision), decimalPoint);
  switch (format) {
    case TFloatFormat::ffGeneral:
      return WithSeparator(General(v, precision), decimalPoint);
    case TFloatFormat::ffExponent: {
      if (v == 0) {
        // Zero has no significant digits to round, so a single "0" with exponent 0 is padded
        // instead. For example, precision 3 with digits 2 gives "0.00E+00".
        Digits z{"0", 0};
        return WithSeparator(ExponentForm(z, false, digits, true, precision), decimalPoint);
      }
      return WithSeparator(
          ExponentForm(SignificantDigits(v, precision), v < 0, digits, true, precision),
          decimalPoint);
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
      // A value with more integer digits than the precision falls back to the
      // general form, as a fixed text of it would show invented digits.
      if (v != 0 && SignificantDigits(v, precision).exp >= precision)
        return WithSeparator(General(v, precision), decimalPoint);
      const QString fixed = WithSeparator(Fixed(v, digits), decimalPoint);
      // Only the number and currency formats get groups. For example, 1234.567 with digits 2 gives
      // "1234.57" and then "1,234.57" under a comma-grouping locale.
      return format == TFloatFormat::ffFixed ? fixed : GroupThousands(fixed, decimalPoint);
    }
  }
  // Reached only for a format value outside the listed enumerators.
  return WithSeparator(General(v, precision), decimalPoint);
}

bool IsDecimalSeparator(QChar c) {
  return c == QLatin1Char('.') || c == QLatin1Char(',') || c == kArabicDecimalSeparator ||
         c == LocaleDecimalPoint();
}

std::optional<double> ParseFloatText(QStringView text) {
  // The text in ASCII: digits of any script as 0..9, every decimal separator as
  // ".", the minus signs as "-"; direction marks (which some locales put
  // before a sign) are dropped. Anything else makes the text no number.
  QByteArray b;
  b.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) ||
        (u >= 0x2066 && u <= 0x2069))
      continue;
    if (c.isSpace()) {
      b.append(' ');
    } else if (c.category() == QChar::Number_DecimalDigit) {
      // digitValue gives 0..9 for a decimal digit of any script, so Arabic-Indic or Persian digits
      // become the ASCII ones.
      b.append(static_cast<char>('0' + c.digitValue()));
    } else if (IsDecimalSeparator(c)) {
      b.append('.');
    } else if (c == QLatin1Char('-') || u == 0x2212) {
      b.append('-');
    } else if (c == QLatin1Char('+') || c == QLatin1Char('e') || c == QLatin1Char('E')) {
      b.append(static_cast<char>(u));
    } else {
      return std::nullopt;
    }
  }
  // trimmed removes blanks only at the ends. A blank left inside is rejected below.
  b = b.trimmed();
  if (b.startsWith('+')) b.remove(0, 1);
  // Blanks inside, a second sign or "inf" / "nan" (no letters but "e" pass
  // above) are no plain number.
  if (b.isEmpty() || b.contains(' ') || b.contains('+')) return std::nullopt;
  double v = 0;
  // The general format takes both plain and exponent forms. The whole text must be consumed, so
  // "1.2.3" (which stops at the second point) fails, and an overflow such as "1e999" reports an
  // error and also fails.
  auto r = std::from_chars(b.data(), b.data() + b.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != b.data() + b.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Zero and non-finite values, negative zero included, are written as "0".
QString FormatSettingsNumber(double v) {
  if (!std::isfinite(v) || v == 0) return QStringLiteral("0");
  // First tries 15 significant digits in plain notation and reads the text back. For example, 0.1
  // gives "0.1", which reads back equal.
  std::string s = DropNegativeZero(PlainFromDigits(SignificantDigits(v, 15), v < 0));
  double back = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), back);
  // When 15 digits do not read back to v, to_chars without a precision writes the shortest fixed
  // text that does. For example, 0.1 + 0.2 gives "0.3" at 15 digits, which differs from v, so the
  // text becomes "0.30000000000000004".
  if (r.ec != std::errc() || back != v) {
    char buf[400];
    auto w = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    s.assign(buf, w.ptr);
  }
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace vm
