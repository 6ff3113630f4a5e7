#include "import/readers/dump/fixed_width_fields.h"

#include "base/text.h"

#include <stdexcept>

namespace orvex::import {

FixedWidthFields::FixedWidthFields(std::string line) : rest_(std::move(line)) {
  const size_t bar = rest_.find('|');
  if (bar != std::string::npos) rest_[bar] = ' ';
}

std::string FixedWidthFields::take(size_t width, bool trim) {
  if (rest_.size() < width) throw std::out_of_range("The line is too short for its fields");
  std::string field = rest_.substr(0, width);
  rest_.erase(0, width);
  return trim ? std::string(kestrine::base::trim_blanks(field)) : field;
}

std::string FixedWidthFields::take_extended(size_t width) {
  std::string field = take(width, false);
  while (!rest_.empty() && rest_.front() != ' ') {
    field += rest_.front();
    rest_.erase(0, 1);
    if (rest_.empty()) throw std::out_of_range("The line ends inside a field");
  }
  return std::string(kestrine::base::trim_blanks(field));
}

std::string FixedWidthFields::take_available(size_t width) {
  std::string field = rest_.substr(0, width);
  rest_.erase(0, field.size());
  return std::string(kestrine::base::trim_blanks(field));
}

size_t FixedWidthFields::station_width() const {
  return rest_.size() >= 8 && rest_[7] == ' ' ? 8 : 9;
}

bool FixedWidthFields::used_up() const { return kestrine::base::trim_blanks(rest_).empty(); }

}  // namespace orvex::import
