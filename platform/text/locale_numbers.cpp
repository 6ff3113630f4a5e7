#include "text/locale_numbers.h"

#include <QLocale>
#include <QString>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kestrine::text {

namespace {

bool is_ascii_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// A letter of "inf" or "nan", in either case.
bool is_inf_nan_letter(char c) {
  switch (c) {
    case 'i':
    case 'I':
    case 'n':
    case 'N':
    case 'f':
    case 'F':
    case 'a':
    case 'A':
      return true;
    default:
      return false;
  }
}

// The characters an ASCII text can hold and still be a number in the C locale or in
// any locale Qt knows: digits, the point and comma, signs, the exponent, the letters of
// "inf" and "nan", and a blank (read as the group space of the locales that have one).
// Every other symbol of a locale's numbers (its minus signs, other digits, "x10^"
// exponents) is outside ASCII.
bool may_be_in_a_number(char c) {
  if (is_digit(c)) return true;
  switch (c) {
    case '.':
    case ',':
    case ' ':
    case '+':
    case '-':
    case 'e':
    case 'E':
      return true;
    default:
      return is_inf_nan_letter(c);
  }
}

// The letters of "inf" and "nan" stand in a number only as those words, which hold no
// digit: a text with a digit and one of them (a line label such as "245N") is no number in
// any locale, and is decided without asking one at every row of a file.
bool holds_digit_and_word_letter(std::string_view s) {
  bool digit = false, letter = false;
  for (char c : s) {
    if (is_digit(c)) digit = true;
    if (is_inf_nan_letter(c)) letter = true;
  }
  return digit && letter;
}

// A plain decimal number: sign, digits with at most one point (a digit on one side of
// it at least), and an exponent. Such a text the C form reads whatever the locale.
bool is_plain_decimal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == s.size();
}

enum class Quick { Number, NotANumber, AskTheLocale };

// The powers of ten a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The shape nearly every number of a file has, read in the one pass that checks it: a
// sign, digits with at most one point and no exponent, at most 19 digits (so that they
// fit a 64-bit whole number), no more than 2^53 without the point and at most 22 decimals.
// Its digits and its power of ten are then exact doubles, and their quotient, rounded
// once, is the correctly rounded value the C form reads. Any other text answers false.
bool exact_short_decimal(std::string_view s, double& value) {
  constexpr std::ptrdiff_t kMostDigits = 19;
  constexpr std::ptrdiff_t kMostDecimals = 22;
  constexpr uint64_t kLargestExact = uint64_t{1} << 53;
  const char* at = s.data();
  const char* const end = at + s.size();
  const bool negative = at != end && *at == '-';
  if (at != end && (*at == '+' || *at == '-')) ++at;
  uint64_t digits = 0;
  const char* const first = at;
  for (; at != end && is_digit(*at); ++at) digits = digits * 10 + static_cast<uint64_t>(*at - '0');
  const std::ptrdiff_t whole = at - first;
  std::ptrdiff_t decimals = 0;
  if (at != end && *at == '.') {
    const char* const point = ++at;
    for (; at != end && is_digit(*at); ++at)
      digits = digits * 10 + static_cast<uint64_t>(*at - '0');
    decimals = at - point;
  }
  // The digits are counted before the value is trusted: more than 19 may have wrapped.
  if (at != end || whole + decimals == 0 || whole + decimals > kMostDigits ||
      decimals > kMostDecimals || digits > kLargestExact)
    return false;
  const double magnitude = static_cast<double>(digits) / kExactTens[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

Quick quick_number(std::string_view text, double& value) {
  constexpr std::size_t kLongestQuick = 40;
  std::size_t first = 0, last = text.size();
  while (first < last && is_ascii_space(text[first])) ++first;
  while (last > first && is_ascii_space(text[last - 1])) --last;
  const std::string_view s = text.substr(first, last - first);
  // Its characters are those of a plain decimal only, which every test below passes.
  if (s.size() <= kLongestQuick && exact_short_decimal(s, value)) return Quick::Number;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return Quick::AskTheLocale;
  if (s.empty()) return Quick::NotANumber;
  for (char c : s)
    if (!may_be_in_a_number(c)) return Quick::NotANumber;
  if (holds_digit_and_word_letter(s)) return Quick::NotANumber;
  if (s.size() > kLongestQuick || !is_plain_decimal(s)) return Quick::AskTheLocale;
  const std::string_view digits = s.front() == '+' ? s.substr(1) : s;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value) ||
      (value != 0 && std::fabs(value) < DBL_MIN))
    return Quick::AskTheLocale;
  return Quick::Number;
}

}  // namespace

std::optional<double> locale_number(std::string_view text) {
  double quick = 0;
  switch (quick_number(text, quick)) {
    case Quick::Number:
      return quick;
    case Quick::NotANumber:
      return std::nullopt;
    case Quick::AskTheLocale:
      break;
  }
  return locale_number_by_qt(text);
}

std::optional<double> locale_number_by_qt(std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
  if (s.isEmpty()) return std::nullopt;
  // Numbers in files are written with a point whatever the reader's locale, so the
  // C form is tried first (without group separators, so "1,234" is left to the locale);
  // a user's own form ("12,5" under a comma locale) is still taken.
  bool ok = false;
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  double v = c.toDouble(s, &ok);
  if (ok) return v;
  v = QLocale().toDouble(s, &ok);
  if (!ok) return std::nullopt;
  return v;
}

bool is_numeric(std::string_view text) { return locale_number(text).has_value(); }

}  // namespace kestrine::text
