#include "gridio/text/number_editing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace qel::modelling {
namespace {

// Right-aligns the text in the field, or fills the field with asterisks when it is wider.
std::string fit(const std::string& text, int32_t width) {
  const auto w = static_cast<size_t>(std::max(width, 0));
  if (text.size() > w) return std::string(w, '*');
  return std::string(w - text.size(), ' ') + text;
}

std::string overflow(int32_t width) {
  return std::string(static_cast<size_t>(std::max(width, 0)), '*');
}

// The decimal digits of |value| correctly rounded to `count` significant digits (count
// >= 1) and the power of ten of the first digit. Zero gives zeros and power 0.
struct Digits {
  std::string digits;
  int32_t power = 0;
};

Digits significant_digits(double magnitude, int32_t count) {
  Digits out;
  if (magnitude == 0.0) {
    out.digits.assign(static_cast<size_t>(count), '0');
    return out;
  }
  char buf[512];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, count - 1);
  if (res.ec != std::errc{}) throw std::runtime_error("number too long for its field");
  const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  const size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') out.digits.push_back(c);
  const std::string_view exp = text.substr(e + 1);
  std::from_chars(exp.data() + (exp.front() == '+' ? 1 : 0), exp.data() + exp.size(), out.power);
  return out;
}

// |value| with `decimals` digits after the point, as plain text.
std::string fixed_text(double magnitude, int32_t decimals) {
  char buf[512];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, decimals);
  if (res.ec != std::errc{}) throw std::runtime_error("number too long for its field");
  return std::string(buf, res.ptr);
}

bool all_zero(std::string_view digits) {
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0' || c == '.'; });
}

// Sign, digits and an optional leading zero: the zero before the point is dropped when
// the field has no room for it, as an optional character.
std::string with_sign(bool negative, std::string body, int32_t width) {
  std::string text = (negative ? "-" : "") + body;
  if (static_cast<int32_t>(text.size()) > width && body.size() > 1 && body[0] == '0' &&
      body[1] == '.')
    text = (negative ? "-" : "") + body.substr(1);
  return fit(text, width);
}

bool is_negative(double value) { return std::signbit(value); }

}  // namespace

std::string edit_integer(int64_t value, int32_t width, int32_t min_digits) {
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = magnitude == 0 && min_digits == 0 ? "" : std::to_string(magnitude);
  if (min_digits > 0 && static_cast<int32_t>(digits.size()) < min_digits)
    digits.insert(0, static_cast<size_t>(min_digits) - digits.size(), '0');
  return fit((value < 0 ? "-" : "") + digits, width);
}

std::string edit_fixed(double value, int32_t width, int32_t decimals, int32_t scale) {
  if (!std::isfinite(value))
    return fit(std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf"), width);
  decimals = std::max(decimals, 0);
  // The scale moves the point in the decimal text, so no rounding is added by it.
  std::string text = fixed_text(std::fabs(value), std::max(decimals + scale, 0));
  const size_t point = text.find('.');
  std::string digits =
      point == std::string::npos ? text : text.substr(0, point) + text.substr(point + 1);
  int32_t int_len = static_cast<int32_t>(point == std::string::npos ? text.size() : point) + scale;
  if (int_len <= 0) {
    digits.insert(0, static_cast<size_t>(1 - int_len), '0');
    int_len = 1;
  }
  std::string int_part = digits.substr(0, static_cast<size_t>(int_len));
  std::string frac = digits.substr(static_cast<size_t>(int_len));
  frac.resize(static_cast<size_t>(decimals), '0');
  const size_t nz = int_part.find_first_not_of('0');
  int_part = nz == std::string::npos ? "0" : int_part.substr(nz);
  std::string body = int_part + "." + frac;
  return with_sign(is_negative(value) && !(all_zero(body) && value == 0.0), body, width);
}

std::string edit_exponent(double value, int32_t width, int32_t decimals, int32_t scale) {
  if (!std::isfinite(value))
    return fit(std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf"), width);
  if (scale <= -decimals || scale > decimals + 1) return overflow(width);
  // Significant digits written: d + 1 with a positive scale, d + k otherwise.
  const int32_t count = scale > 0 ? decimals + 1 : decimals + scale;
  std::string body;
  int32_t exponent = 0;
  if (count <= 0) {
    body = "0." + std::string(static_cast<size_t>(decimals), '0');
  } else {
    const Digits d = significant_digits(std::fabs(value), count);
    exponent = value == 0.0 ? 0 : d.power + 1 - scale;
    if (scale > 0) {
      body = d.digits.substr(0, static_cast<size_t>(scale)) + "." +
             d.digits.substr(static_cast<size_t>(scale));
    } else {
      body = "0." + std::string(static_cast<size_t>(-scale), '0') + d.digits;
    }
  }
  const int32_t magnitude = std::abs(exponent);
  if (magnitude > 999) return overflow(width);
  const char sign = exponent < 0 ? '-' : '+';
  std::string exp_text = edit_integer(magnitude, magnitude > 99 ? 3 : 2, magnitude > 99 ? 3 : 2);
  body += magnitude > 99 ? std::string(1, sign) + exp_text : std::string("E") + sign + exp_text;
  return with_sign(is_negative(value) && value != 0.0, body, width);
}

std::string edit_general(double value, int32_t width, int32_t digits, int32_t scale) {
  if (!std::isfinite(value) || digits < 1) return edit_exponent(value, width, digits, scale);
  int32_t decimals = digits - 1;  // zero keeps d - 1 decimals
  if (value != 0.0) {
    const int32_t power = significant_digits(std::fabs(value), digits).power;
    if (power < -1 || power >= digits) return edit_exponent(value, width, digits, scale);
    decimals = digits - 1 - power;
  }
  if (width < 4) return overflow(width);
  const std::string fixed = edit_fixed(value, width - 4, decimals, 0);
  if (fixed.find('*') != std::string::npos) return overflow(width);
  return fixed + "    ";
}

std::string edit_text(std::string_view text, int32_t width) {
  const auto w = static_cast<size_t>(std::max(width, 0));
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), ' ') + std::string(text);
}

}  // namespace qel::modelling
