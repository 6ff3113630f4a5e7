#include "util/print_numbers.h"

#include <cstdio>

namespace orvex::util {

std::string general_number_text(double value) { return general_number_text(value, 15); }

std::string general_number_text(double value, int significant_digits) {
  char buffer[64];
  // A negative zero is written as 0.
  std::snprintf(buffer, sizeof buffer, "%.*G", significant_digits, value == 0 ? 0.0 : value);
  std::string text = buffer;
  // The C library writes the point of the process's locale; the files always take ".".
  for (char& c : text)
    if (c == ',') c = '.';
  const auto zero = text.find("0.");
  if (zero == 0 || (zero == 1 && text[0] == '-')) text.erase(zero, 1);
  return text;
}

std::string plain_number_text(double value, int significant_digits) {
  const std::string text = general_number_text(value, significant_digits);
  return text.front() == '-' ? text : " " + text;
}

std::string print_number_field(double value) {
  const std::string text = general_number_text(value);
  return (text.front() == '-' ? "" : " ") + text + " ";
}

}  // namespace orvex::util
