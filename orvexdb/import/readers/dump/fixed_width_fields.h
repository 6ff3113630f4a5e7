// Fixed-width fields of an instrument's printed line, taken off its front one at a time.
#pragma once

#include <string>

namespace orvex::import {

class FixedWidthFields {
 public:
  // The line's first "|" becomes a blank.
  explicit FixedWidthFields(std::string line);

  // The next `width` characters, trimmed (or as they stand); a line that ends before
  // them is too short (std::out_of_range).
  std::string take(size_t width, bool trim = true);
  // The same, followed by the characters up to the next blank: values written wider
  // than their column run into the one after. The line must not end inside them.
  std::string take_extended(size_t width);
  // Whatever is left of the next `width` characters, trimmed; never fails.
  std::string take_available(size_t width);
  // 8 characters when the 8th is a blank, else 9 (station columns).
  size_t station_width() const;
  // The next characters without taking them.
  std::string peek(size_t width) const { return rest_.substr(0, width); }
  void skip(size_t width) { take(width, false); }

  const std::string& rest() const { return rest_; }
  bool used_up() const;

 private:
  std::string rest_;
};

}  // namespace orvex::import
