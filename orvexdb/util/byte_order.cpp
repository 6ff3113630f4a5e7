#include "util/byte_order.h"

#include <algorithm>
#include <array>
#include <bit>

namespace orvex::util {

int16_t swap_bytes16(int16_t value) {
  const auto u = static_cast<uint16_t>(value);
  return static_cast<int16_t>(static_cast<uint16_t>((u << 8) | (u >> 8)));
}

void reverse_byte_array(std::span<uint8_t> bytes) { std::reverse(bytes.begin(), bytes.end()); }

double reverse_double_bytes(double value) {
  auto bytes = std::bit_cast<std::array<uint8_t, 8>>(value);
  reverse_byte_array(bytes);
  return std::bit_cast<double>(bytes);
}

}  // namespace orvex::util
