#include "util/numbers/locale_numbers.h"

#include <QLocale>
#include <QString>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace orvex::util {

std::optional<double> locale_number(std::string_view text) {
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

double leading_number(std::string_view text) {
  std::string number;
  bool digits = false;
  bool point = false;
  bool exponent = false;
  bool exponent_digits = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    if (c >= '0' && c <= '9') {
      number.push_back(c);
      (exponent ? exponent_digits : digits) = true;
    } else if ((c == '+' || c == '-') && (number.empty() || (exponent && number.back() == 'e'))) {
      number.push_back(c);
    } else if (c == '.' && !point && !exponent) {
      number.push_back(c);
      point = true;
    } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && digits && !exponent) {
      number.push_back('e');
      exponent = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  // An exponent mark without digits does not belong to the number.
  if (exponent && !exponent_digits) {
    while (!number.empty() &&
           (number.back() == 'e' || number.back() == '+' || number.back() == '-'))
      number.pop_back();
  }
  const char* first = number.data();
  if (*first == '+') ++first;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(first, number.data() + number.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    const auto e = number.find('e');
    const bool tiny = e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-';
    const double magnitude = tiny ? 0.0 : HUGE_VAL;
    return number.front() == '-' ? -magnitude : magnitude;
  }
  return ec == std::errc() ? value : 0.0;
}

int32_t whole_long(double value) {
  const double rounded = round_half_even(value);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw std::overflow_error("Overflow");
  return static_cast<int32_t>(rounded);
}

}  // namespace orvex::util
