#include "util/numbers/number_text.h"

#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "text/text_basics.h"

#include <QLocale>

namespace orvex::util {

using namespace kestrine::text;

namespace {
std::string decimals_pattern(int32_t decimals) {
  return decimals <= 0 ? "0" : "0." + std::string(std::size_t(decimals), '0');
}
}  // namespace

std::string format_number(double value, int32_t decimals, const DisplaySeparators& separators) {
  return format_pattern_for_display(value, decimals_pattern(decimals), separators);
}

std::string format_number(double value, int32_t decimals, bool strip) {
  std::string text = format_pattern_for_display(value, decimals_pattern(decimals));
  if (strip && decimals > 0) {
    const QString dec = QLocale().decimalPoint();
    const char point = dec.size() == 1 ? char(dec.at(0).unicode()) : '.';
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == point) text += '0';
  }
  return text;
}

std::string format_if_valid(double value, std::string_view pattern) {
  if (value < -1e30) return {};
  return format_pattern_for_display(value, pattern);
}

double parse_coordinate_value(std::string_view text) {
  const std::string t = trim(text);
  if (t.empty()) return -99999.0;
  // The last character may take several bytes.
  std::size_t last = t.size() - 1;
  while (last > 0 && (static_cast<unsigned char>(t[last]) & 0xC0) == 0x80) --last;
  const std::string_view mark = std::string_view(t).substr(last);
  if (is_numeric(mark)) return leading_number(t);
  const std::string_view body = std::string_view(t).substr(0, last);
  if (!is_numeric(body)) return 0.0;
  const double v = leading_number(body);
  const bool negative = mark == "S" || mark == "s" || mark == "W" || mark == "w";
  return negative ? -v : v;
}

}  // namespace orvex::util
