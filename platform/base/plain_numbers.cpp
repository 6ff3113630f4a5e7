#include "base/plain_numbers.h"

#include "base/number_format.h"
#include "base/numbers.h"
#include "base/text.h"

#include <cmath>

namespace kestrine::base {

std::string general_number_text(double value, int significant_digits) {
  // A negative zero is written as 0; the exponent mark is a capital, as "%G" writes it.
  std::string text = ascii_upper(general_text(value == 0 ? 0.0 : value, significant_digits));
  const auto zero = text.find("0.");
  if (zero == 0 || (zero == 1 && text[0] == '-')) text.erase(zero, 1);
  return text;
}

std::string plain_number_text(double value, int significant_digits) {
  std::string text = general_number_text(value, significant_digits);
  return text.front() == '-' ? text : " " + text;
}

std::string plain_number_text(double value) { return plain_number_text(value, 15); }

std::string plain_number_text(float value) { return plain_number_text(value, 7); }

std::string print_number_field(double value) {
  const std::string text = general_number_text(value);
  return (text.front() == '-' ? "" : " ") + text + " ";
}

std::optional<double> read_plain_number(std::string_view part) {
  const std::string_view t = trim_blanks(part);
  if (t.empty()) return std::nullopt;
  auto v = parse_header_real(t);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

}  // namespace kestrine::base
