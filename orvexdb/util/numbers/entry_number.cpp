#include "util/numbers/entry_number.h"

#include "base/text.h"

#include <charconv>
#include <cmath>

namespace orvex::util {

std::optional<double> entry_number(std::string_view text) {
  std::string_view t = kestrine::base::trim_white(text);
  if (!t.empty() && t.front() == '+') {
    t.remove_prefix(1);
    if (!t.empty() && t.front() == '-') return std::nullopt;
  }
  if (t.empty() || t.front() == '+' || t.front() == ' ') return std::nullopt;
  // from_chars reads neither a leading "+" nor blanks; "inf" and "nan" are refused below.
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace orvex::util
