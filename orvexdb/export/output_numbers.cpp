#include "export/output_numbers.h"

#include "export/output_file.h"

#include "base/number_format.h"
#include "base/numbers.h"
#include "text/text_basics.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_fields.h"

#include <limits>
#include <stdexcept>

namespace orvex::output {

std::string number_cell(double value, std::string_view pattern, int32_t width) {
  return util::pad_left(number_text(value, pattern), width);
}

std::string spaced_cell(std::string_view text, int32_t width) {
  std::string cell;
  append_spaced_cell(cell, text, width);
  return cell;
}

void append_spaced_cell(std::string& line, std::string_view text, int32_t width) {
  if (static_cast<int64_t>(text.size()) >= width)
    line += ' ';
  else
    line.append(static_cast<std::size_t>(width) - kestrine::text::char_count(text), ' ');
  line += text;
}

std::string spaced_number_cell(double value, std::string_view pattern, int32_t width) {
  return spaced_cell(number_text(value, pattern), width);
}

void append_spaced_number_cell(std::string& line, double value, std::string_view pattern,
                               int32_t width) {
  append_spaced_cell(line, number_text(value, pattern), width);
}

double round_to_step(double value, double step) {
  const double n = kestrine::base::round_half_even(value / step);
  if (!(n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()))
    throw std::overflow_error("Overflow rounding " + kestrine::base::general_text(value, 15) +
                              " to a step of " + kestrine::base::general_text(step, 7));
  return step * n;
}

std::string whole_number_cell(double value, std::string_view pattern, int32_t width) {
  const std::string text = number_text(value, pattern);
  return static_cast<int64_t>(text.size()) >= width ? text : util::pad_left(text, width);
}

std::string number_text(double value, std::string_view pattern) {
  return util::format_pattern(value, pattern, '.', ',');
}

std::optional<std::string> shortened_number_cell(double value, std::string_view pattern,
                                                 int32_t width) {
  std::string p(pattern);
  for (;;) {
    const std::string text = number_text(value, p);
    if (static_cast<int64_t>(text.size()) <= width) return util::pad_left(text, width);
    // The decimal places are the digit placeholders after the point, before any exponent.
    const std::size_t point = p.find('.');
    if (point == std::string::npos) return std::nullopt;
    std::size_t last = point;
    while (last + 1 < p.size() && (p[last + 1] == '0' || p[last + 1] == '#')) ++last;
    // The last decimal goes with its point.
    p.erase(last == point + 1 ? point : last, last == point + 1 ? 2 : 1);
  }
}

std::string separated_number_field(double value, std::string_view pattern, int32_t width) {
  if (std::optional<std::string> cell = shortened_number_cell(value, pattern, width)) return *cell;
  return number_text(value, pattern);
}

std::string fitted_number_cell(double value, std::string_view pattern, int32_t width,
                               bool follows_without_separator) {
  const std::string text = util::format_pattern(value, pattern, '.', ',');
  const auto length = static_cast<int64_t>(text.size());
  if (length > width || (follows_without_separator && length == width))
    throw OutputError("The value " + text + " does not fit its field of " + std::to_string(width) +
                      " characters");
  return util::pad_left(text, width);
}

}  // namespace orvex::output
