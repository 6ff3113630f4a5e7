// Byte order for the grid readers and writers: the shared helpers of the base library,
// plus the library's packing of raw values into byte buffers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/byte_order.h"

namespace qel {

using kestrine::base::byte_reversed;
using kestrine::base::decode_binary64;
using kestrine::base::load_big_endian;
using kestrine::base::reverse_bytes;
using kestrine::base::reverse_each;
using kestrine::base::store_big_endian;

// Reads a T stored at `bytes` in host order (least significant byte first).
template <typename T>
T load_host(const void* bytes) {
  return kestrine::base::load_little_endian<T>(bytes);
}

// Reversing reads of 2-, 4- and 8-byte values; the source is left alone.
inline int16_t reversed_i2(const void* bytes) { return load_big_endian<int16_t>(bytes); }
inline int32_t reversed_i4(const void* bytes) { return load_big_endian<int32_t>(bytes); }
inline float reversed_r4(const void* bytes) { return load_big_endian<float>(bytes); }
inline double reversed_r8(const void* bytes) { return load_big_endian<double>(bytes); }

// Copies |count| bytes from buffer[offset..] into value; a negative count takes them in
// reverse order (the value's first byte is the run's last). The offset is not moved.
void buf_to_val(const void* buffer, int64_t offset, int32_t count, void* value);

// Puts |count| bytes of value into buffer[offset..], reversed for a negative count, and
// advances offset by |count| so successive calls pack values one behind the other.
void val_to_buf(void* buffer, int64_t& offset, int32_t count, const void* value);

}  // namespace qel
