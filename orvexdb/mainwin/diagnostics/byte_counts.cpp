#include "mainwin/diagnostics/byte_counts.h"

#include <cmath>

#include "util/numbers/number_format.h"

namespace orvex::mainwin {

using util::format_pattern_for_display;

std::string format_bytes(std::uint64_t value, bool with_bytes) {
  const double v = static_cast<double>(value);
  if (value < 1024)
    return format_pattern_for_display(v, "#,##0") + (value == 1 ? " byte" : " bytes");
  double unit = 1024.0;
  const char* name = " KB";
  if (value >= (std::uint64_t{1} << 40)) {
    unit = std::ldexp(1.0, 40);
    name = " TB";
  } else if (value >= (std::uint64_t{1} << 30)) {
    unit = std::ldexp(1.0, 30);
    name = " GB";
  } else if (value >= (std::uint64_t{1} << 20)) {
    unit = std::ldexp(1.0, 20);
    name = " MB";
  }
  // The ratio is kept to four decimals before it is written.
  const double ratio = std::round(v / unit * 10000.0) / 10000.0;
  std::string text;
  if (ratio >= 100)
    text = format_pattern_for_display(ratio, "0");
  else if (ratio >= 10)
    text = format_pattern_for_display(ratio, "0.0");
  else
    text = format_pattern_for_display(ratio, "0.00").substr(0, 4);
  text += name;
  if (with_bytes) text += " (" + format_pattern_for_display(v, "#,##0") + " bytes)";
  return text;
}

std::string format_bytes(std::int32_t value, bool with_bytes) {
  const std::int64_t v = value < 0 ? std::int64_t{value} + 4294967296LL : value;
  return format_bytes(static_cast<std::uint64_t>(v), with_bytes);
}

std::string format_bytes(std::int16_t value, bool with_bytes) {
  const std::int64_t v = value < 0 ? std::int64_t{value} + 65536 : value;
  return format_bytes(static_cast<std::uint64_t>(v), with_bytes);
}

}  // namespace orvex::mainwin
