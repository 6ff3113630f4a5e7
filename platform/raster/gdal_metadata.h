// The metadata block GDAL keeps in a TIFF (an XML text of <Item> lines): where it lies,
// the band statistics it holds, and the NoData text some writers leave after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrine::raster {

class TiffFileBytes;

struct GdalMetadata {
  bool block = false;              // the text opened with "<GDALMetadata>"
  std::vector<std::string> lines;  // the lines after the opening one, closing line included
  std::optional<double> minimum, maximum, mean, stddev;
  uint64_t end = 0;  // the byte after the closing line
};

// Where "<GDAL" first occurs in the windows of 8192 bytes (starting every 4096 bytes)
// before `limit` (the first window is always searched; it is the only one when limit
// is 0).
std::optional<uint64_t> find_gdal_metadata(TiffFileBytes& file, uint64_t limit);

// The block at `position`; the text ends at its first NUL or at the end of the file.
// Only the statistics of the first band are taken.
GdalMetadata read_gdal_metadata(TiffFileBytes& file, uint64_t position);

// The printable text that starts after `from` and ends at a NUL, read while the position
// is below `limit` and inside the file.
std::string scan_nodata_text(TiffFileBytes& file, uint64_t from, uint64_t limit);

}  // namespace kestrine::raster
