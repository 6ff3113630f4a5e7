// The viewer's export formats: the codes of GridOutputFormat (the viewer's own, apart
// from the numerical library's grid format codes), the Save Grid submenu item of each,
// its default extension and file filter, and what writes it. The table in
// grid_output_formats.cpp is the one place that lists them.
#pragma once

#include "qelgrid/export/grid_format_writer.h"
#include "qelgrid/export/raster_export_request.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qelgrid::gridexport {

enum GridOutputFormat : int32_t {
  kErMapperFormat = 1,
  kGeosoftBinaryFormat = 2,
  kGeosoftGxfFormat = 3,
  kFreeFormat = 4,
  kBilRasterFormat = 5,
  kGeoTiffRasterFormat = 6,
  kDollarGridFormat = 7,
  kDollarBinaryFormat = 8,
  kArcInfoFormat = 9,
  kXyzFormat = 10,
  kBmpJpgRasterFormat = 11,
  kSurferV6Format = 12,
  kSurferV7Format = 13,
  kVulcanMicromineFormat = 14,
  kGeoTiffFloat32Format = 16,
};

struct GridOutputFormatRecord {
  GridOutputFormat code;
  // The item of the Save Grid submenu and its index in mnuSaveGrid; -1 and no caption
  // for the formats no item offers.
  int16_t menu_index;
  std::string_view menu_caption;
  std::string_view extension;  // default extension, without the "."
  std::string_view filter;     // description and pattern pairs joined by "|"
  // The picture formats are written from the rendered bitmap by the raster export;
  // the others from the grid's values by the grid writer.
  bool raster;
  const GridFormatWriter* grid_writer;  // grid formats
  RasterExport raster_export;           // picture formats
};

std::span<const GridOutputFormatRecord> grid_output_formats();
const GridOutputFormatRecord* find_grid_output_format(int32_t code);

// The submenu's items: 14, of which "Newmont" (index 13) is never shown.
inline constexpr int16_t kSaveGridMenuItems = 14;
inline constexpr int16_t kNewmontMenuIndex = 13;
inline constexpr std::string_view kNewmontCaption = "Newmont";

// The code of the submenu item: index 0 to 5 give index + 1, 6 to 11 index + 3, 12
// gives 16; 0 for any other index.
int32_t output_format_for_menu_index(int16_t index);

// The format's filter and default extension, and the path (folder and base name
// without an extension) trimmed and given "." and that extension. An unknown code
// leaves all three empty and the path trimmed.
void get_output_file_filter(std::string& path, int32_t code, std::string& extension,
                            std::string& filter);

}  // namespace qelgrid::gridexport
