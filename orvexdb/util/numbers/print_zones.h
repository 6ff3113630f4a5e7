// Lines of several items in print zones, as the program's definition and section grid
// files lay them out: zones are 14 characters wide (columns 1, 15, 29, ...), every item
// after the first starts at the next zone start after the text so far, a number has a
// blank in front unless it is negative and one blank after, and a text stands as it is.
// Numbers are written in the C locale whatever the user's settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::util {

inline constexpr std::size_t print_zone_width = 14;

class PrintZoneLine {
 public:
  PrintZoneLine& text(std::string_view item);
  // A double: at most 15 significant digits.
  PrintZoneLine& number(double value);
  // A single: at most 7 significant digits.
  PrintZoneLine& single(float value);
  // A single in the fewest significant digits (7 to 9) that read back to exactly the
  // same single, for files whose values must survive a save and a read unchanged.
  PrintZoneLine& exact_single(float value);
  PrintZoneLine& whole(int64_t value);
  // The line without its line end.
  const std::string& str() const { return line_; }

 private:
  void start_item();
  std::string line_;
  bool started_ = false;
  std::size_t item_start_ = 0;
};

}  // namespace orvex::util
