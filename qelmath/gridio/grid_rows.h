// One row at a time of a grid file the caller holds open: rows of a working grid
// (4-byte reals after a 512-byte header), the 16-bit shading-derivative rows kept
// beside a grid, and the bands of an 8-bit raster image. The grid's shape comes from
// the header reader's IHDR (columns and rows as delivered, bands, data offset, layout).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/byte_file.h"
#include "common/grid_header.h"

namespace qel {

// Status codes of the row routines (0 on success).
constexpr int32_t ROW_REFUSED = -1;      // no file on the unit, or no columns in IHDR
constexpr int32_t ROW_END_OF_FILE = -2;  // a read reached the end of the file or failed
constexpr int32_t ROW_WRITE_FAILED = -3;

// Row `row` (1-based, counted from the start of the data area whatever the row order)
// of IHDR[NX_OUT] reals at byte 513 + 4 * columns * (row - 1).
int32_t read_grid_row(ByteFile& file, const Ihdr& ihdr, int32_t row, std::span<float> values);
int32_t write_grid_row(ByteFile& file, const Ihdr& ihdr, int32_t row,
                       std::span<const float> values);

// The derivative record of grid row `row`: columns 16-bit values of the first
// derivative, then columns of the second, at byte 513 + 4 * columns * (row - 1).
int32_t read_derivative_row(ByteFile& file, const Ihdr& ihdr, int32_t row, std::span<int16_t> first,
                            std::span<int16_t> second);

// Row `row` of an image of one byte per sample: each output receives the samples of
// its band (1-based) as values 0..255; a band outside 1..bands leaves its output as it
// was. The layout follows the format code and, for PCI files, the interleave code.
int32_t read_byte_row(ByteFile& file, const Ihdr& ihdr, int32_t row,
                      const std::array<int32_t, 3>& bands,
                      const std::array<std::span<int16_t>, 3>& out);

}  // namespace qel
