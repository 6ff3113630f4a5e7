// The ER Mapper text header (".ers") that describes a raw raster of one band written
// beside it: rows from the north, little-endian cells, registered at the outer
// south-west corner of the raster.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qel::gridio {

struct ErsRaster {
  double x0 = 0.0, y0 = 0.0;  // centre of the south-west cell
  double dx = 0.0, dy = 0.0;
  int32_t columns = 0;
  int32_t rows = 0;
  float null_value = -1.0E32f;
  // Names in UTF-8, written in Windows-1252; when either is blank both lines say RAW.
  std::string datum;
  std::string projection;
  bool byte_cells = false;  // 8-bit unsigned cells, else 4-byte reals
};

// The header text, each line ending CR LF.
std::string ers_header_text(const ErsRaster& raster);

// Writes the header in place of whatever the name held. False, with no file left, when
// it cannot be written whole.
bool write_ers_header(const std::filesystem::path& path, const ErsRaster& raster);

}  // namespace qel::gridio
