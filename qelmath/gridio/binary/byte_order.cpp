#include "gridio/binary/byte_order.h"

#include <cstdlib>
#include <cstring>

namespace qel {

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

}  // namespace qel
