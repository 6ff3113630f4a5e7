// The table of grid formats the library knows: the code held in IHDR slot FORMAT, its
// display name and its file filter. Format detection and header parsers live in their
// own files and are keyed by these codes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qel {

enum GridFormat : int32_t {
  GRID_FORMAT_NONE = 0,
  GRID_FORMAT_ERMAPPER = 1,
  GRID_FORMAT_GEOSOFT = 2,
  GRID_FORMAT_GXF = 3,
  GRID_FORMAT_PCI = 4,
  GRID_FORMAT_BIL = 5,
  GRID_FORMAT_BIP = 6,
  GRID_FORMAT_GRID_TEXT = 7,    // $$GRID$$
  GRID_FORMAT_BINARY_TEXT = 8,  // $$BINARY$$
  GRID_FORMAT_ARCINFO = 9,
  GRID_FORMAT_GEOSOLUTIONS = 10,
  GRID_FORMAT_ENCOM = 11,
  GRID_FORMAT_GEOPAK = 12,
  GRID_FORMAT_SURFER6 = 13,
  GRID_FORMAT_SURFER7 = 14,
  GRID_FORMAT_RASTER = 15,
  GRID_FORMAT_SRTM3 = 16,
  GRID_FORMAT_SRTM1 = 17,
  GRID_FORMAT_FLT = 18,
  GRID_FORMAT_GEODASS = 19,
  GRID_FORMAT_VULCAN = 20,
  GRID_FORMAT_NETCDF = 21,
  GRID_FORMAT_GMT = 22,
  GRID_FORMAT_NEWMONT = 23,
  GRID_FORMAT_ZMAP = 24,
  GRID_FORMAT_GEODYSY = 25,
};

struct GridFormatInfo {
  int32_t code;
  std::string_view name;    // as shown to users
  std::string_view filter;  // file-dialog patterns joined by ";"
};

constexpr int32_t NUM_GRID_FORMATS = 25;

// All formats, in code order (entry i has code i + 1).
std::span<const GridFormatInfo> grid_formats();

// The entry of a code from 1 to NUM_GRID_FORMATS; nullptr for any other code.
const GridFormatInfo* find_grid_format(int32_t code);

}  // namespace qel
