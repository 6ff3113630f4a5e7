// Recognises a BMP or little-endian TIFF file a caller has open and positions it at
// the first pixel byte, so the rows can be read in sequence.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/byte_file.h"

namespace qel::render {

enum class RasterHeaderOutcome {
  Positioned,  // the file stands at the first pixel byte
  Rejected,    // not a usable image: the caller closes it
  Compressed,  // a compressed TIFF: the caller closes it and reports -1
};

// The TIFF tags read, held for inspection; counts from the file are bounded to these tables.
struct RasterHeaderInfo {
  int32_t kind = 1;  // -1 bitmap, 0 TIFF; 1 while not recognised
  int64_t width = 0, length = 0, compression = 1;
  int64_t samples_per_pixel = 0, rows_per_strip = 0;
  std::vector<int64_t> bits_per_sample;  // at most four
  int64_t strip_count = 0, first_strip_offset = -1, first_strip_bytes = 0;
  std::vector<std::array<uint8_t, 3>> colour_map;  // high bytes, at most 256 entries
  int64_t data_offset = -1;
};

RasterHeaderOutcome read_raster_header(ByteFile& f, int32_t ncols, int32_t nrows,
                                       RasterHeaderInfo& info);

// The same on a caller-kept unit: a file it cannot use is closed and the unit set to 0;
// status becomes -1 for a compressed TIFF and is otherwise left as it was.
void read_raster_header_unit(int32_t& unit, int32_t& kind, int32_t ncols, int32_t nrows,
                             int32_t& status);

}  // namespace qel::render
