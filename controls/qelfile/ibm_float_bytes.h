// Byte-level decoding for the file view: IBM System/370 hexadecimal floating point
// (4 and 8 bytes) to IEEE, big-endian integers and doubles, and hexadecimal text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qel::filebytes {

// Shift bytes 1..n-1 by one bit as one big-endian number; byte 0 is left alone.
void shift_fraction_left(std::span<uint8_t> bytes);
void shift_fraction_right(std::span<uint8_t> bytes);

// Rewrites 4 or 8 IBM bytes in place as IEEE bytes, most significant first.
// Unnormalised fractions are normalised first; a zero fraction gives +0, and a value
// beyond the single range gives a signed zero or infinity.
void ibm_to_ieee_bytes(std::span<uint8_t> bytes);

// The value of 4 or 8 IBM bytes as they lie in the file.
float ibm_single_to_ieee(const uint8_t bytes[4]);
double ibm_double_to_ieee(const uint8_t bytes[8]);

// The integer with its four bytes in reverse order.
int32_t reverse_long_bytes(int32_t value);

// Eight bytes of an IEEE double stored most significant byte first.
double vulcan_double_from_bytes(const uint8_t bytes[8]);

// One character per pair of hexadecimal digits; a trailing single digit is ignored.
std::string hex_text_to_bytes(std::string_view hex);

}  // namespace qel::filebytes
