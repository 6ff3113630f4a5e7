// 64-bit integer arithmetic for callers without a 64-bit type: a value travels as a
// pair of 32-bit words, the high word signed and the low word unsigned. All arithmetic
// wraps modulo 2^64 like two's-complement hardware.
#pragma once

#include <cstdint>
#include <string>

namespace qel {

constexpr int64_t join_words(int32_t high, int32_t low) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                              static_cast<uint32_t>(low));
}
constexpr void split_words(int64_t v, int32_t& high, int32_t& low) {
  high = static_cast<int32_t>(static_cast<uint64_t>(v) >> 32);
  low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

constexpr int64_t wrapping_add(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
constexpr int64_t wrapping_sub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
constexpr int64_t wrapping_mul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
// Quotient truncated toward zero; a zero divisor gives 0.
constexpr int64_t wrapping_div(int64_t a, int64_t b) {
  if (b == 0) return 0;
  if (b == -1) return wrapping_sub(0, a);  // the most negative value stays itself
  return a / b;
}
constexpr int32_t compare_i8(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The value as a decimal text and as a size ("1.50 KB", "512 bytes"), each "*" when it
// does not fit the length of the caller's text; the size of a negative value is "*".
struct SizeTexts {
  std::string decimal, size;
};
SizeTexts encode_i8(int64_t value, size_t decimal_len, size_t size_len);

}  // namespace qel
