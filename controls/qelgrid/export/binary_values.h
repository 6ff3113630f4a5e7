// The Doubles of the binary grid headers and rows, through double_to_bytes with the
// least significant byte first.
#pragma once

#include "base/byte_order.h"

#include <array>

namespace qelgrid::gridexport {

inline void put_double(kestrine::base::LittleEndianBytes& b, double v) {
  std::array<unsigned char, 8> bytes{};
  kestrine::base::double_to_bytes(v, bytes.data(), -1);
  for (const unsigned char c : bytes) b.u8(c);
}

}  // namespace qelgrid::gridexport
