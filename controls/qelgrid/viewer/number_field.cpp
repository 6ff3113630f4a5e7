#include "qelgrid/viewer/number_field.h"

#include "base/pattern_format.h"

#include <cmath>

namespace qelgrid::viewer {

std::string format_number_field(float value, int32_t width, int32_t decimals) {
  if (width < decimals + 1 || width <= 0 || decimals < 0) return {};
  std::string pattern = "0";
  if (decimals > 0) pattern += "." + std::string(static_cast<size_t>(decimals), '0');
  std::string text = kestrine::base::format_pattern(std::fabs(static_cast<double>(value)), pattern);
  if (value < 0) text.insert(0, 1, '-');
  const auto w = static_cast<size_t>(width);
  if (text.size() > w) return std::string(w, '*');
  return std::string(w - text.size(), ' ') + text;
}

}  // namespace qelgrid::viewer
