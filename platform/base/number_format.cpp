#include "base/number_format.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <clocale>
#include <system_error>

namespace kestrine::base {
namespace {

std::string to_text(double value, std::chars_format form, int precision) {
  if (precision < 0) precision = 6;
  // A fixed form of the largest double takes 309 digits before the point.
  std::string text(340 + static_cast<size_t>(precision), '\0');
  const auto [end, ec] =
      std::to_chars(text.data(), text.data() + text.size(), value, form, precision);
  if (ec != std::errc()) return {};
  text.resize(static_cast<size_t>(end - text.data()));
  return text;
}

// The fewest significant digits (up to max_digits, which always read back exactly)
// whose general form reads back to the same value.
template <class Real>
std::string shortest_text(Real value, int max_digits) {
  char buffer[64];
  for (int precision = 1; precision <= max_digits; ++precision) {
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    if (ec != std::errc()) break;
    Real back = 0;
    std::from_chars(buffer, end, back);
    if (back == value) return std::string(buffer, end);
  }
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

std::string fixed_text(double value, int decimals) {
  return to_text(value, std::chars_format::fixed, decimals);
}

std::string shortest_float_text(float value) { return shortest_text(value, 9); }

namespace {

template <class Real>
std::string plain_round_trip_text(Real value, int plain_digits) {
  char buffer[64];
  // The shortest scientific form gives the digits and the exponent.
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (ec != std::errc()) return "0";
  const std::string_view text(buffer, static_cast<size_t>(end - buffer));
  const size_t e = text.find('e');
  if (e == std::string_view::npos) return std::string(text);  // inf, nan
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  exponent);
  int digits = 0;
  for (size_t i = 0; i < e; ++i) digits += (text[i] >= '0' && text[i] <= '9') ? 1 : 0;
  if (value == 0) return "0";
  if (exponent < -5 || exponent >= plain_digits) return std::string(text);
  const int decimals = std::max(0, digits - 1 - exponent);
  auto [fixed_end, fixed_ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return fixed_ec == std::errc() ? std::string(buffer, fixed_end) : std::string(text);
}

}  // namespace

std::string round_trip_text(float value) { return plain_round_trip_text(value, 7); }

std::string round_trip_text(double value) { return plain_round_trip_text(value, 15); }

std::string scientific_text(double value, int decimals) {
  return to_text(value, std::chars_format::scientific, decimals);
}

std::string general_text(double value, int significant) {
  return to_text(value, std::chars_format::general, significant);
}

std::string right_aligned(std::string text, int width) {
  if (width > 0 && text.size() < static_cast<size_t>(width)) {
    std::string cell;
    append_right_aligned(cell, text, width);
    return cell;
  }
  return text;
}

void append_right_aligned(std::string& line, std::string_view text, int width) {
  if (width > 0 && text.size() < static_cast<size_t>(width))
    line.append(static_cast<size_t>(width) - text.size(), ' ');
  line += text;
}

void use_c_numeric_locale() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace kestrine::base
