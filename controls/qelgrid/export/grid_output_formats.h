// The viewer's export formats: the code of each, its Save Grid submenu item, its default
// extension and file filter, what the command asks for it and what writes it.
#pragma once

#include "qelgrid/export/grid_format_writer.h"
#include "qelgrid/export/raster_export_request.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qelgrid::gridexport {

// The one list of the viewer's export formats: the name of each code, the code (the
// viewer's own, apart from the numerical library's grid format codes; the host reads it
// back as the command's output format, so it never changes) and the record that holds
// everything else, defined beside the format's writer. The order is the table's. A new
// format is its record and one line here.
#define QEL_GRID_OUTPUT_FORMATS(X)                          \
  X(kErMapperFormat, 1, ermapper_output_format)             \
  X(kGeosoftBinaryFormat, 2, geosoft_binary_output_format)  \
  X(kGeosoftGxfFormat, 3, gxf_output_format)                \
  X(kFreeFormat, 4, free_format_output_format)              \
  X(kBilRasterFormat, 5, bil_raster_output_format)          \
  X(kGeoTiffRasterFormat, 6, geotiff_raster_output_format)  \
  X(kDollarGridFormat, 7, dollar_grid_output_format)        \
  X(kDollarBinaryFormat, 8, dollar_binary_output_format)    \
  X(kArcInfoFormat, 9, arcinfo_output_format)               \
  X(kXyzFormat, 10, xyz_output_format)                      \
  X(kBmpJpgRasterFormat, 11, bmp_jpg_raster_output_format)  \
  X(kSurferV6Format, 12, surfer6_output_format)             \
  X(kSurferV7Format, 13, surfer7_output_format)             \
  X(kVulcanMicromineFormat, 14, vulcan_output_format)       \
  X(kGeoTiffFloat32Format, 16, geotiff_float_output_format) \
  /* the next format's line goes above this one */

#define QEL_GRID_OUTPUT_FORMAT_CODE(name, code, record) name = code,
enum GridOutputFormat : int32_t { QEL_GRID_OUTPUT_FORMATS(QEL_GRID_OUTPUT_FORMAT_CODE) };
#undef QEL_GRID_OUTPUT_FORMAT_CODE

// What the command collects for the format before it asks for the file.
enum class FormatAsks {
  Nothing,
  ErMapperTexts,    // the datum and projection of the details panel
  EpsgCode,         // the code of the EPSG codes dialog
  MapInfoCoordsys,  // the coordinate system of the MapInfo projection dialog
};

struct GridOutputFormatRecord {
  GridOutputFormat code{};
  // The item of the Save Grid submenu and its index in mnuSaveGrid; -1 and no caption
  // for the formats no item offers.
  int16_t menu_index = -1;
  std::string_view menu_caption{};
  std::string_view extension{};  // default extension, without the "."
  std::string_view filter{};     // description and pattern pairs joined by "|"
  FormatAsks asks = FormatAsks::Nothing;
  // Exactly one of the two: the grid formats are written from the grid's values by the
  // grid writer, the picture formats from the rendered bitmap by the raster export.
  const GridFormatWriter* grid_writer = nullptr;
  RasterExport raster_export = nullptr;

  bool raster() const { return raster_export != nullptr; }
};

#define QEL_GRID_OUTPUT_FORMAT_RECORD(name, code, record) \
  extern const GridOutputFormatRecord record;
QEL_GRID_OUTPUT_FORMATS(QEL_GRID_OUTPUT_FORMAT_RECORD)
#undef QEL_GRID_OUTPUT_FORMAT_RECORD

// The filter of both TIFF formats.
inline constexpr std::string_view kTiffFilter =
    "TIFF raster files (*.tif)|*.tif;*.tiff|All files (*.*)|*.*";

std::span<const GridOutputFormatRecord* const> grid_output_formats();
const GridOutputFormatRecord* find_grid_output_format(int32_t code);

// "Newmont" (index 13) is an item of the submenu that is never shown and writes nothing.
inline constexpr int16_t kNewmontMenuIndex = 13;
inline constexpr std::string_view kNewmontCaption = "Newmont";

// The number of the submenu's items: one past the highest index a record or Newmont
// holds.
int16_t save_grid_menu_items();

// The code of the record whose submenu item is `index`; 0 for none.
int32_t output_format_for_menu_index(int16_t index);

// The format's filter and default extension, and the path (folder and base name
// without an extension) trimmed and given "." and that extension. An unknown code
// leaves all three empty and the path trimmed.
void get_output_file_filter(std::string& path, int32_t code, std::string& extension,
                            std::string& filter);

}  // namespace qelgrid::gridexport
