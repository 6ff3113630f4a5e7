#include "qelfile/ibm_float_bytes.h"

#include "base/byte_order.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace qel::filebytes {

void shift_fraction_left(std::span<uint8_t> bytes) {
  bool carry = false;
  for (std::size_t i = bytes.size() - 1; i >= 1; --i) {
    const bool out = bytes[i] & 0x80;
    bytes[i] = static_cast<uint8_t>(((bytes[i] & 0x7F) << 1) | (carry ? 1 : 0));
    carry = out;
  }
}

void shift_fraction_right(std::span<uint8_t> bytes) {
  bool carry = false;
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    const bool out = bytes[i] & 0x01;
    bytes[i] = static_cast<uint8_t>((bytes[i] >> 1) | (carry ? 0x80 : 0));
    carry = out;
  }
}

namespace {
bool fraction_is_zero(std::span<const uint8_t> bytes) {
  for (std::size_t i = 1; i < bytes.size(); ++i)
    if (bytes[i] != 0) return false;
  return true;
}

void fill_special(std::span<uint8_t> bytes, uint8_t sign, bool infinite) {
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  if (infinite) {
    bytes[0] = static_cast<uint8_t>(sign | 0x7F);
    bytes[1] = bytes.size() == 4 ? 0x80 : 0xF0;
  } else {
    bytes[0] = sign;
  }
}
}  // namespace

void ibm_to_ieee_bytes(std::span<uint8_t> bytes) {
  const uint8_t sign = bytes[0] & 0x80;
  int b = ((bytes[0] & 0x7F) - 64) * 4 - 1;
  if (fraction_is_zero(bytes)) {
    std::fill(bytes.begin(), bytes.end(), uint8_t{0});  // either zero gives +0
    return;
  }
  // A leading hexadecimal digit of 0 (an unnormalised value) takes more than three
  // shifts; the fraction is not zero, so the leading bit comes within its width.
  while (!(bytes[1] & 0x80)) {
    shift_fraction_left(bytes);
    --b;
  }
  if (bytes.size() == 4) {
    const int e = b + 127;
    if (e <= 0 || e >= 255) {
      fill_special(bytes, sign, e >= 255);
      return;
    }
    bytes[1] = static_cast<uint8_t>((bytes[1] & 0x7F) | ((e & 1) ? 0x80 : 0));
    bytes[0] = static_cast<uint8_t>(((e / 2) & 0x7F) | sign);
  } else {
    for (int k = 0; k < 3; ++k)
      shift_fraction_right(bytes);  // the lowest three bits are dropped, not rounded
    const int e = b + 1023;
    bytes[1] = static_cast<uint8_t>((bytes[1] & 0x0F) | ((e & 0x0F) << 4));
    bytes[0] = static_cast<uint8_t>(((e / 16) & 0x7F) | sign);
  }
}

namespace {
// IBM bytes as they lie in the file to the IEEE value of the same width.
template <class T>
T ibm_to_value(const uint8_t* in) {
  std::array<uint8_t, sizeof(T)> b{};
  std::memcpy(b.data(), in, sizeof(T));
  ibm_to_ieee_bytes(b);
  kestrine::base::reverse_bytes(std::span<uint8_t>(b));
  return std::bit_cast<T>(b);
}
}  // namespace

float ibm_single_to_ieee(const uint8_t in[4]) { return ibm_to_value<float>(in); }
double ibm_double_to_ieee(const uint8_t in[8]) { return ibm_to_value<double>(in); }

int32_t reverse_long_bytes(int32_t value) {
  auto b = std::bit_cast<std::array<uint8_t, 4>>(value);
  kestrine::base::reverse_bytes(std::span<uint8_t>(b));
  return std::bit_cast<int32_t>(b);
}

double vulcan_double_from_bytes(const uint8_t bytes[8]) {
  return kestrine::base::decode_binary64(bytes, true);
}

std::string hex_text_to_bytes(std::string_view hex) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
  };
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1])));
  return out;
}

}  // namespace qel::filebytes
