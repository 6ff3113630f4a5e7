#include "base/byte_order.h"

#include <algorithm>

namespace kestrine::base {

void reverse_bytes(void* data, size_t n) {
  auto* p = static_cast<unsigned char*>(data);
  std::reverse(p, p + n);
}

void reverse_bytes(std::span<uint8_t> bytes) { std::reverse(bytes.begin(), bytes.end()); }

void reverse_each(void* data, int64_t count, size_t width) {
  auto* p = static_cast<unsigned char*>(data);
  for (int64_t i = 0; i < count; ++i) reverse_bytes(p + static_cast<size_t>(i) * width, width);
}

double decode_binary64(const unsigned char* bytes, bool msb_first) {
  uint64_t bits = 0;
  for (int k = 0; k < 8; ++k) {
    const unsigned char b = msb_first ? bytes[k] : bytes[7 - k];
    bits = (bits << 8) | b;
  }
  return std::bit_cast<double>(bits);
}

void double_to_bytes(double value, unsigned char* bytes, int32_t order) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  for (int k = 0; k < 8; ++k) {
    bytes[order < 0 ? k : 7 - k] = static_cast<unsigned char>(bits & 0xFF);
    bits >>= 8;
  }
}

}  // namespace kestrine::base
