// Byte order: reversal, and reading and writing values of a stated order independently
// of the host's. The host is taken to store least significant byte first.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kestrine::base {

static_assert(std::endian::native == std::endian::little,
              "the readers assume a little-endian host");

// Reverses n bytes in place.
void reverse_bytes(void* data, size_t n);
void reverse_bytes(std::span<uint8_t> bytes);

// Reverses each of count elements of width bytes in place; count <= 0 does nothing.
void reverse_each(void* data, int64_t count, size_t width);

// The value whose bytes are those of `value` in reverse order (0x1234 gives 0x3412).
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

// A T stored at `bytes` least significant byte first / most significant byte first.
template <typename T>
T load_little_endian(const void* bytes) {
  T v;
  std::memcpy(&v, bytes, sizeof(T));
  return v;
}
template <typename T>
T load_big_endian(const void* bytes) {
  return byte_reversed(load_little_endian<T>(bytes));
}
template <typename T>
void store_big_endian(void* bytes, T value) {
  value = byte_reversed(value);
  std::memcpy(bytes, &value, sizeof(T));
}

// An IEEE binary64 held in 8 bytes, most significant byte first when msb_first,
// otherwise least significant first.
double decode_binary64(const unsigned char* bytes, bool msb_first);
// The IEEE binary64 encoding of a value in 8 bytes (eight zero bytes for 0): most
// significant byte first, or least significant first when order is negative.
void double_to_bytes(double value, unsigned char* bytes, int32_t order);

// Builds a little-endian byte image (a file header) in memory before one checked write.
class LittleEndianBytes {
 public:
  void u8(uint8_t v) { b_.push_back(v); }
  void u16(uint32_t v) {
    u8(static_cast<uint8_t>(v & 0xFF));
    u8(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  // Two's complement for the signed forms.
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
  void f64(double v) {
    const auto bits = std::bit_cast<uint64_t>(v);
    u32(static_cast<uint32_t>(bits));
    u32(static_cast<uint32_t>(bits >> 32));
  }
  // Characters as they stand, no terminating NUL.
  void text(std::string_view s) { b_.insert(b_.end(), s.begin(), s.end()); }
  size_t size() const { return b_.size(); }
  const std::vector<uint8_t>& bytes() const { return b_; }
  // The bytes as a text view, for the file writers.
  std::string_view view() const { return {reinterpret_cast<const char*>(b_.data()), b_.size()}; }

 private:
  std::vector<uint8_t> b_;
};

}  // namespace kestrine::base
