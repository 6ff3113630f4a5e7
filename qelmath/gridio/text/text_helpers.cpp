#include "gridio/text/text_helpers.h"

#include "base/numbers.h"
#include "base/text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace qel {
namespace {

bool is_separator(char c) { return c == ' ' || c == ','; }

}  // namespace

int32_t used_length(std::span<const char> text) {
  for (size_t n = text.size(); n > 0; --n)
    if (text[n - 1] != ' ' && text[n - 1] != '\0') return static_cast<int32_t>(n);
  return 0;
}

int32_t trim_in_place(std::span<char> text) {
  std::replace(text.begin(), text.end(), '\0', ' ');
  const auto first = std::find_if(text.begin(), text.end(), [](char c) { return c != ' '; });
  const auto moved = std::copy(first, text.end(), text.begin());
  std::fill(moved, text.end(), ' ');
  return used_length(text);
}

void upper_in_place(std::span<char> text, int32_t count) {
  const size_t n = std::min(text.size(), static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < n; ++i) text[i] = kestrine::base::ascii_upper(text[i]);
}

bool parse_real(std::string_view field, double& value) {
  const auto v = kestrine::base::parse_free_form_real(field);
  if (v) value = *v;
  return v.has_value();
}

bool parse_real(std::string_view field, float& value) {
  double d = 0;
  if (!parse_real(field, d) || std::fabs(d) > FLT_MAX) return false;
  value = static_cast<float>(d);
  return true;
}

bool parse_integer(std::string_view field, int32_t& value) {
  const auto v = kestrine::base::parse_int32(field);
  if (v) value = *v;
  return v.has_value();
}

std::vector<std::string_view> split_fields(std::string_view text) {
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_separator(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !is_separator(text[i])) ++i;
    if (i > start) fields.push_back(text.substr(start, i - start));
  }
  return fields;
}

template <typename T>
bool parse_list(std::string_view text, std::span<T> values) {
  const auto fields = split_fields(text);
  // Values are stored as they are read, so those before a bad field stay set.
  const size_t n = std::min(fields.size(), values.size());
  for (size_t k = 0; k < n; ++k) {
    const std::string_view f = fields[k].substr(0, 19);
    bool ok;
    if constexpr (std::is_integral_v<T>)
      ok = parse_integer(f, values[k]);
    else
      ok = parse_real(f, values[k]);
    if (!ok) return false;
  }
  return fields.size() >= values.size();
}

template bool parse_list<double>(std::string_view, std::span<double>);
template bool parse_list<float>(std::string_view, std::span<float>);
template bool parse_list<int32_t>(std::string_view, std::span<int32_t>);

bool pop_real_field(std::span<char> text, float& value) {
  const size_t limit = std::min<size_t>(text.size(), 255);
  auto ends_field = [](char c) { return is_separator(c) || c == '\0'; };
  size_t i = 0;
  while (i < limit && ends_field(text[i])) ++i;
  if (i >= std::min<size_t>(text.size(), 254)) {
    std::fill(text.begin(), text.end(), ' ');
    return true;
  }
  size_t j = i;
  while (j < limit && !ends_field(text[j])) ++j;
  const std::string_view field(text.data() + i, std::min<size_t>(j - i, 20));
  float v = 0;
  if (!parse_real(field, v)) return false;
  value = v;
  const size_t rest = std::min(j + 1, text.size());
  const auto moved =
      std::copy(text.begin() + static_cast<std::ptrdiff_t>(rest), text.end(), text.begin());
  std::fill(moved, text.end(), ' ');
  return true;
}

int32_t blank_line_ends(std::span<char> text, int32_t count) {
  const size_t n = std::min(text.size(), static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < n; ++i)
    if (text[i] == '\n') text[i] = ' ';
  for (size_t i = 0; i < n; ++i)
    if (text[i] == '\r') text[i] = ' ';
  for (size_t i = n; i < text.size(); ++i)
    if (text[i] == '\r') return static_cast<int32_t>(i + 1);
  return 0;
}

std::string format_integer_text(int32_t value) { return std::to_string(value); }

namespace {

// |v| rounded to `decimals` places, halves away from zero, as "int.frac"; empty when
// the digits would not be exact in a 64-bit integer.
std::string fixed_digits(double magnitude, int32_t decimals) {
  const double scaled = magnitude * std::pow(10.0, decimals);
  if (!(scaled < 9.0e18)) return {};
  const auto n = static_cast<uint64_t>(std::floor(scaled + 0.5));
  if (decimals <= 0) return std::to_string(n);
  std::string digits = std::to_string(n);
  if (digits.size() <= static_cast<size_t>(decimals))
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
  return digits;
}

bool all_zero_digits(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == '0' || c == '.'; });
}

}  // namespace

std::string format_real_text(float value, int32_t width, int32_t decimals) {
  if (!std::isfinite(value)) return "*";
  const double v = value;
  const double mag = std::fabs(v);
  std::string s;
  if (decimals < 1 && mag < 1.0e8) {
    s = format_integer_text(static_cast<int32_t>(std::lround(v)));
  } else {
    const int32_t d = std::max(decimals, 0);
    std::string fixed;
    if (mag == 0.0 || mag < std::pow(10.0, width - decimals - 3)) fixed = fixed_digits(mag, d);
    if (!fixed.empty()) {
      s = (v < 0 && !all_zero_digits(fixed) ? "-" : "") + fixed;
    } else {
      int exponent = static_cast<int>(std::floor(std::log10(mag)));
      double mant = mag / std::pow(10.0, exponent);
      if (mant < 1.0) mant *= 10.0, --exponent;
      if (mant >= 10.0) mant /= 10.0, ++exponent;
      std::string m = fixed_digits(mant, d);
      if (m.empty()) return "*";
      // 9.996 at two places is 10.00: carry into the exponent.
      if (std::min(m.find('.'), m.size()) > 1) {
        ++exponent;
        m = fixed_digits(mant / 10.0, d);
        if (m.empty()) return "*";
      }
      s = (v < 0 ? "-" : "") + m;
      if (exponent != 0) s += "E" + std::string(exponent > 0 ? "+" : "") + std::to_string(exponent);
    }
  }
  if (width > 0 && s.size() < static_cast<size_t>(width))
    s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

}  // namespace qel
