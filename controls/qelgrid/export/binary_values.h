// What the binary grid writers share: the Doubles of their headers and rows (through
// double_to_bytes, least significant byte first), and the rows of Singles as sampled,
// bare or in the framing of sequential unformatted records.
#pragma once

#include "qelgrid/export/grid_format_writer.h"

#include "base/byte_order.h"

#include <array>

namespace qelgrid::gridexport {

inline void put_double(kestrine::base::LittleEndianBytes& b, double v) {
  std::array<unsigned char, 8> bytes{};
  kestrine::base::double_to_bytes(v, bytes.data(), -1);
  for (const unsigned char c : bytes) b.u8(c);
}

// The row's Singles as sampled (-1.0E32 where a cell has no value).
void write_sampled_singles(GridOutputFile& file, const OutputGrid& grid, const GridRow& row);
// The same between two 4-byte counts of their bytes.
void write_framed_singles(GridOutputFile& file, const OutputGrid& grid, const GridRow& row);

}  // namespace qelgrid::gridexport
