#include "util/numbers/locale_numbers.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace orvex::util {

int32_t whole_long(double value) {
  const double rounded = round_half_even(value);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw std::overflow_error("Overflow");
  return static_cast<int32_t>(rounded);
}

}  // namespace orvex::util
