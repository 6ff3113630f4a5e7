#include "base/number_format.h"

#include <charconv>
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

}  // namespace

std::string fixed_text(double value, int decimals) {
  return to_text(value, std::chars_format::fixed, decimals);
}

std::string shortest_float_text(float value) {
  char buffer[64];
  for (int precision = 1; precision <= 9; ++precision) {
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    if (ec != std::errc()) break;
    float back = 0;
    std::from_chars(buffer, end, back);
    if (back == value) return std::string(buffer, end);
  }
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string scientific_text(double value, int decimals) {
  return to_text(value, std::chars_format::scientific, decimals);
}

std::string general_text(double value, int significant) {
  return to_text(value, std::chars_format::general, significant);
}

std::string right_aligned(std::string text, int width) {
  if (width > 0 && text.size() < static_cast<size_t>(width))
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

void use_c_numeric_locale() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace kestrine::base
