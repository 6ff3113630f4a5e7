#include "gridio/text/fixed_fields.h"

#include "base/number_format.h"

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
  return fit(kestrine::base::fixed_text(v, decimals), width);
}

std::string exp_field(double v, int width, int digits) {
  if (!std::isfinite(v)) return std::string(width, '*');
  std::string mantissa(digits, '0');
  int exponent = 0;
  if (v != 0.0) {
    // d.ddd e+x, then moved to 0.dddd e+(x+1).
    const std::string s = kestrine::base::scientific_text(std::fabs(v), digits - 1);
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
