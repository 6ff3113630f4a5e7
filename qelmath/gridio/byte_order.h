// Byte reversal and the packing of raw values into byte buffers. Host order is least
// significant byte first; these helpers turn values of the other order into the host's.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace qel {

// Reverses n bytes in place.
void reverse_bytes(void* data, size_t n);

// Reverses each of count elements of width bytes in place; count <= 0 does nothing.
void reverse_each(void* data, int64_t count, size_t width);

// The value whose bytes are those of `value` in reverse order.
template <typename T>
T byte_reversed(T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  unsigned char b[sizeof(T)];
  std::memcpy(b, &value, sizeof(T));
  reverse_bytes(b, sizeof(T));
  T out;
  std::memcpy(&out, b, sizeof(T));
  return out;
}

// Reads a T stored at `bytes` in host order / most significant byte first.
template <typename T>
T load_host(const void* bytes) {
  T v;
  std::memcpy(&v, bytes, sizeof(T));
  return v;
}
template <typename T>
T load_big_endian(const void* bytes) {
  return byte_reversed(load_host<T>(bytes));
}
template <typename T>
void store_big_endian(void* bytes, T value) {
  value = byte_reversed(value);
  std::memcpy(bytes, &value, sizeof(T));
}

// Reversing reads of 2-, 4- and 8-byte values; the source is left alone.
int16_t reversed_i2(const void* bytes);
int32_t reversed_i4(const void* bytes);
float reversed_r4(const void* bytes);
double reversed_r8(const void* bytes);

// Copies |count| bytes from buffer[offset..] into value; a negative count takes them in
// reverse order (the value's first byte is the run's last). The offset is not moved.
void buf_to_val(const void* buffer, int64_t offset, int32_t count, void* value);

// Puts |count| bytes of value into buffer[offset..], reversed for a negative count, and
// advances offset by |count| so successive calls pack values one behind the other.
void val_to_buf(void* buffer, int64_t& offset, int32_t count, const void* value);

// An IEEE binary64 held in 8 bytes, most significant byte first when msb_first,
// otherwise least significant first; independent of the host's order.
double decode_binary64(const unsigned char* bytes, bool msb_first);

}  // namespace qel
