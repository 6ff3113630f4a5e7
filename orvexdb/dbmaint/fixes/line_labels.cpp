#include "dbmaint/fixes/line_labels.h"

#include "db/db_helpers.h"
#include "text/text_basics.h"
#include "util/numbers/number_format.h"

#include "dao/dao_value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace orvex::dbmaint {

namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

bool is_hemisphere_letter(char letter) {
  const char c = upper(letter);
  return c == 'N' || c == 'S' || c == 'E' || c == 'W';
}

char opposite_letter(char letter) {
  switch (upper(letter)) {
    case 'N':
      return 'S';
    case 'S':
      return 'N';
    case 'E':
      return 'W';
    case 'W':
      return 'E';
    default:
      return letter;
  }
}

char letter_for_sign(char axis_letter, double number) {
  const char c = upper(axis_letter);
  const bool east_west = c == 'E' || c == 'W';
  if (number < 0) return east_west ? 'W' : 'S';
  return east_west ? 'E' : 'N';
}

LabelFault read_line_label(std::string_view text, bool drop_leading, double& number) {
  const std::string label = kestrine::text::trim_c_space(text);
  if (label.empty() || !is_hemisphere_letter(label.back())) return LabelFault::no_suffix;
  std::string body = label.substr(0, label.size() - 1);
  if (drop_leading) {
    size_t first = 0;
    while (first < body.size() && !std::isdigit(static_cast<unsigned char>(body[first]))) ++first;
    body.erase(0, first);
  }
  // Typed numbers are read with a point whatever the locale.
  const std::optional<double> value = kestrine::dao::parse_number(body);
  if (!value || !std::isfinite(*value)) return LabelFault::not_numeric;
  const char letter = upper(label.back());
  number = letter == 'S' || letter == 'W' ? -*value : *value;
  return LabelFault::none;
}

std::string line_number_text(double value) {
  std::string text = util::format_pattern(std::fabs(value), "0.00");
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, ".00") == 0)
    text.erase(text.size() - 3);
  else if (!text.empty() && text.back() == '0')
    text.pop_back();
  return text;
}

const char* line_number_axis(std::string_view label) {
  const std::string t = kestrine::text::trim_c_space(label);
  const char last = t.empty() ? 'N' : upper(t.back());
  return last == 'N' || last == 'S' ? "y" : "x";
}

std::string statement_number(double value) {
  const std::string one_decimal = util::format_pattern(value, "0.0");
  double back = 0;
  auto [end, ec] =
      std::from_chars(one_decimal.data(), one_decimal.data() + one_decimal.size(), back);
  if (ec == std::errc() && end == one_decimal.data() + one_decimal.size() && back == value)
    return one_decimal;
  char buffer[64];
  auto [last, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, last) : one_decimal;
}

std::string sql_text(std::string_view text) { return db::quoted_criteria_text(text); }

}  // namespace orvex::dbmaint
