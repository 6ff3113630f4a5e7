#include "gridio/text/int64_pairs.h"

#include <charconv>

namespace qel {

SizeTexts encode_i8(int64_t value, size_t decimal_len, size_t size_len) {
  SizeTexts out;
  // The decimal form lives in a field of 16 characters.
  std::string digits = std::to_string(value);
  if (digits.size() > 16) digits.assign(16, '*');
  out.decimal = digits.size() <= decimal_len ? digits : "*";

  if (value < 0) {
    out.size = "*";
    return out;
  }
  struct Scale {
    int shift;
    const char* unit;
  };
  static constexpr Scale kScales[] = {{40, " TB"}, {30, " GB"}, {20, " MB"}, {10, " KB"}};
  std::string number, unit = " bytes";
  for (const auto& s : kScales) {
    if (value >= (int64_t{1} << s.shift)) {
      const double scaled = static_cast<double>(value) / static_cast<double>(int64_t{1} << s.shift);
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, scaled, std::chars_format::fixed, 2);
      number.assign(buf, r.ptr);
      if (number.size() > 12) number.assign(12, '*');
      unit = s.unit;
      break;
    }
  }
  if (number.empty()) number = std::to_string(value);
  out.size = number.size() > size_len ? std::string("*") : number + unit;
  return out;
}

}  // namespace qel
