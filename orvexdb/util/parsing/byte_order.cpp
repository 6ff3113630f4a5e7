#include "util/parsing/byte_order.h"

#include "base/byte_order.h"

namespace orvex::util {

int16_t swap_bytes16(int16_t value) { return kestrine::base::byte_reversed(value); }

void reverse_byte_array(std::span<uint8_t> bytes) { kestrine::base::reverse_bytes(bytes); }

double reverse_double_bytes(double value) { return kestrine::base::byte_reversed(value); }

}  // namespace orvex::util
