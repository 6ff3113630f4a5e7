#include "gridio/byte_order.h"

#include <algorithm>
#include <cstdlib>

namespace qel {

void reverse_bytes(void* data, size_t n) {
  auto* p = static_cast<unsigned char*>(data);
  std::reverse(p, p + n);
}

void reverse_each(void* data, int64_t count, size_t width) {
  auto* p = static_cast<unsigned char*>(data);
  for (int64_t i = 0; i < count; ++i) reverse_bytes(p + static_cast<size_t>(i) * width, width);
}

int16_t reversed_i2(const void* bytes) { return byte_reversed(load_host<int16_t>(bytes)); }
int32_t reversed_i4(const void* bytes) { return byte_reversed(load_host<int32_t>(bytes)); }
float reversed_r4(const void* bytes) { return byte_reversed(load_host<float>(bytes)); }
double reversed_r8(const void* bytes) { return byte_reversed(load_host<double>(bytes)); }

void buf_to_val(const void* buffer, int64_t offset, int32_t count, void* value) {
  if (count == 0) return;
  const auto n = static_cast<size_t>(std::abs(static_cast<int64_t>(count)));
  const auto* src = static_cast<const unsigned char*>(buffer) + offset;
  std::memcpy(value, src, n);
  if (count < 0) reverse_bytes(value, n);
}

void val_to_buf(void* buffer, int64_t& offset, int32_t count, const void* value) {
  if (count == 0) return;
  const auto n = static_cast<size_t>(std::abs(static_cast<int64_t>(count)));
  auto* dst = static_cast<unsigned char*>(buffer) + offset;
  std::memmove(dst, value, n);
  if (count < 0) reverse_bytes(dst, n);
  offset += static_cast<int64_t>(n);
}

double decode_binary64(const unsigned char* bytes, bool msb_first) {
  uint64_t bits = 0;
  for (int k = 0; k < 8; ++k) {
    const unsigned char b = msb_first ? bytes[k] : bytes[7 - k];
    bits = (bits << 8) | b;
  }
  return std::bit_cast<double>(bits);
}

}  // namespace qel
