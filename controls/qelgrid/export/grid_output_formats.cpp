#include "qelgrid/export/grid_output_formats.h"

#include "qelgrid/export/raster_export.h"

#include "text/text_basics.h"

#include <array>

namespace qelgrid::gridexport {

namespace {

constexpr std::string_view kTiffFilter =
    "TIFF raster files (*.tif)|*.tif;*.tiff|All files (*.*)|*.*";

constexpr std::array kFormats{
    GridOutputFormatRecord{kErMapperFormat, 0, "ERMapper", "ers",
                           "ERMapper files (*.ers)|*.ers|All files (*.*)|*.*", false,
                           &ermapper_grid_writer, nullptr},
    GridOutputFormatRecord{kGeosoftBinaryFormat, 1, "Geosoft Binary", "grd",
                           "Geosoft binary files (*.grd)|*.grd|All files (*.*)|*.*", false,
                           &geosoft_binary_grid_writer, nullptr},
    GridOutputFormatRecord{kGeosoftGxfFormat, 2, "Geosoft GXF", "gxf",
                           "Geosoft exchange files (*.gxf)|*.gxf|All files (*.*)|*.*", false,
                           &gxf_grid_writer, nullptr},
    GridOutputFormatRecord{kFreeFormat, 3, "Free Format", "grd",
                           "Free format grid files (*.grd)|*.grd|All files (*.*)|*.*", false,
                           &free_format_grid_writer, nullptr},
    GridOutputFormatRecord{kBilRasterFormat, 4, "BIL (ArcView)", "bil",
                           "BIL raster files (*.bil)|*.bil|All files (*.*)|*.*", true, nullptr,
                           write_raster_image_file},
    GridOutputFormatRecord{kGeoTiffRasterFormat, 5, "GeoTIFF Raster", "tif", kTiffFilter, true,
                           nullptr, write_raster_image_file},
    GridOutputFormatRecord{kDollarGridFormat, -1, "", "grd",
                           "$$grid$$ files (*.grd)|*.grd|All files (*.*)|*.*", false,
                           &dollar_grid_writer, nullptr},
    GridOutputFormatRecord{kDollarBinaryFormat, -1, "", "gdd",
                           "$$binary$$ files (*.gdd)|*.gdd|All files (*.*)|*.*", false,
                           &dollar_binary_writer, nullptr},
    GridOutputFormatRecord{kArcInfoFormat, 6, "ArcInfo", "asc",
                           "ASC files (*.asc)|*.asc|All files (*.*)|*.*", false,
                           &arcinfo_grid_writer, nullptr},
    GridOutputFormatRecord{kXyzFormat, 7, "XYZ", "xyz",
                           "XYZ files (*.xyz)|*.xyz|All files (*.*)|*.*", false, &xyz_grid_writer,
                           nullptr},
    GridOutputFormatRecord{kBmpJpgRasterFormat, 8, "BMP/JPG for ArcView/MapInfo", "bmp",
                           "BMP raster files (*.bmp)|*.bmp|JPG raster files (*.jpg)|*.jpg|"
                           "JPEG2000 files (*.j2k)|*.j2k|All files (*.*)|*.*",
                           true, nullptr, write_raster_image_file},
    GridOutputFormatRecord{kSurferV6Format, 9, "Surfer V6", "grd",
                           "Surfer V6 files (*.grd)|*.grd|All files (*.*)|*.*", false,
                           &surfer6_grid_writer, nullptr},
    GridOutputFormatRecord{kSurferV7Format, 10, "Surfer V7", "grd",
                           "Surfer V7 files (*.grd)|*.grd|All files (*.*)|*.*", false,
                           &surfer7_grid_writer, nullptr},
    GridOutputFormatRecord{kVulcanMicromineFormat, 11, "Vulcan/Micromine", "grd",
                           "Vulcan/Micromine files (*.grd)|*.grd|All files (*.*)|*.*", false,
                           &vulcan_grid_writer, nullptr},
    GridOutputFormatRecord{kGeoTiffFloat32Format, 12, "GeoTIFF Float32", "tif", kTiffFilter, false,
                           &geotiff_float_grid_writer, nullptr},
};

}  // namespace

std::span<const GridOutputFormatRecord> grid_output_formats() { return kFormats; }

const GridOutputFormatRecord* find_grid_output_format(int32_t code) {
  for (const GridOutputFormatRecord& f : kFormats)
    if (f.code == code) return &f;
  return nullptr;
}

int32_t output_format_for_menu_index(int16_t index) {
  if (index < 0) return 0;
  for (const GridOutputFormatRecord& f : kFormats)
    if (f.menu_index == index) return f.code;
  return 0;
}

void get_output_file_filter(std::string& path, int32_t code, std::string& extension,
                            std::string& filter) {
  path = kestrine::text::trim(path);
  const GridOutputFormatRecord* f = find_grid_output_format(code);
  if (f == nullptr) {
    extension.clear();
    filter.clear();
    return;
  }
  extension = f->extension;
  filter = f->filter;
  path += ".";
  path += extension;
}

}  // namespace qelgrid::gridexport
