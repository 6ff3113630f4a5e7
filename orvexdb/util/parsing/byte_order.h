// Byte-order reversal for the big-endian values of some instrument and image files.
#pragma once

#include <cstdint>
#include <span>

namespace orvex::util {

// 0x1234 gives 0x3412.
int16_t swap_bytes16(int16_t value);
void reverse_byte_array(std::span<uint8_t> bytes);
double reverse_double_bytes(double value);

}  // namespace orvex::util
