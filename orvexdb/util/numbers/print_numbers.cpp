#include "util/numbers/print_numbers.h"

namespace orvex::util {

std::string print_number_field(double value) {
  const std::string text = general_number_text(value);
  return (text.front() == '-' ? "" : " ") + text + " ";
}

}  // namespace orvex::util
