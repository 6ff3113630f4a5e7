#include "numerics/fixed_fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qel {

namespace {

std::string fit(const std::string& s, int width) {
  if (static_cast<int>(s.size()) > width) return std::string(width, '*');
  return std::string(width - s.size(), ' ') + s;
}

}  // namespace

std::string int_field(int64_t v, int width) { return fit(std::to_string(v), width); }

std::string fixed_field(double v, int width, int decimals) {
  if (!std::isfinite(v)) return std::string(width, '*');
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return fit(buf, width);
}

std::string exp_field(double v, int width, int digits) {
  if (!std::isfinite(v)) return std::string(width, '*');
  std::string mantissa(digits, '0');
  int exponent = 0;
  if (v != 0.0) {
    // d.ddd e+x from the C library, then moved to 0.dddd e+(x+1).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(v));
    const std::string s(buf);
    mantissa = s.substr(0, 1) + (digits > 1 ? s.substr(2, digits - 1) : "");
    exponent = std::atoi(s.c_str() + s.find('e') + 1) + 1;
  }
  char exp_text[16];
  std::snprintf(exp_text, sizeof exp_text, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return fit(std::string(v < 0 ? "-" : "") + "0." + mantissa + exp_text, width);
}

std::string labelled(const std::string& label, size_t column, const std::string& field) {
  std::string s = label;
  if (s.size() < column) s.append(column - s.size(), ' ');
  return s + field;
}

}  // namespace qel
