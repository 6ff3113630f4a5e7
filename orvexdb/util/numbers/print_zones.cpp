#include "util/numbers/print_zones.h"

#include "util/numbers/print_numbers.h"

namespace orvex::util {

void PrintZoneLine::start_item() {
  if (started_) {
    // The next zone start at or after the text so far, and never the zone of the item
    // before (an empty item still moves on one zone).
    std::size_t next = (line_.size() + print_zone_width - 1) / print_zone_width * print_zone_width;
    if (next < item_start_ + print_zone_width) next = item_start_ + print_zone_width;
    line_.append(next - line_.size(), ' ');
  }
  started_ = true;
  item_start_ = line_.size();
}

PrintZoneLine& PrintZoneLine::text(std::string_view item) {
  start_item();
  line_.append(item);
  return *this;
}

PrintZoneLine& PrintZoneLine::number(double value) {
  start_item();
  line_ += plain_number_text(value) + " ";
  return *this;
}

PrintZoneLine& PrintZoneLine::single(float value) {
  start_item();
  line_ += plain_number_text(value) + " ";
  return *this;
}

PrintZoneLine& PrintZoneLine::exact_single(float value) {
  start_item();
  std::string text;
  for (int digits = 7; digits <= 9; ++digits) {
    text = plain_number_text(static_cast<double>(value), digits);
    const auto back = read_plain_number(text);
    if (back && static_cast<float>(*back) == value) break;
  }
  line_ += text + " ";
  return *this;
}

PrintZoneLine& PrintZoneLine::whole(int64_t value) { return number(static_cast<double>(value)); }

}  // namespace orvex::util
