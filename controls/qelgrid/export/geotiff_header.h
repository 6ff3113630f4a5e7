// Everything of a single-image, uncompressed, little-endian GeoTIFF that comes before
// its pixels: the TIFF header, one image file directory, the values that do not fit in
// it and the GeoTIFF keys (TIFF 6.0, GeoTIFF 1.0), with GDAL's statistics and no-data
// tags for an image of 32-bit float samples. The caller appends the pixel rows, north
// first, without gaps. Two writers use it: the grid writer's GeoTIFF Float32 format and
// the raster export's RGB GeoTIFF; both tie the north-west pixel's centre to (xmin,
// ymax), so every export of one grid has one geotransform.
#pragma once

#include "qelgrid/export/grid_output_file.h"
#include "qelgrid/export/output_grid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qelgrid::gridexport {

struct GeoTiffImage {
  // 32-bit float samples with statistics and no-data (yes), or 8-bit colour (no).
  bool float_samples = false;
  double x = 0, y = 0;  // model x and y of the north-west pixel's centre
  int32_t nx = 0, ny = 0;
  double dx = 0, dy = 0;
  int32_t bands = 3;  // samples per pixel of a colour image
  // Float images only.
  float minimum = 0, maximum = 0, mean = 0, standard_deviation = 0;
  float no_data = 0;
  int32_t epsg_code = 0;  // projected coordinate system; below 1 none
};

// The image of a grid's cells in 8-bit colour: the north-west pixel's centre at the
// north-west cell's centre (xmin, ymax), one pixel per cell, three bands.
GeoTiffImage grid_geotiff_image(const OutputGrid& grid, int32_t epsg_code);

struct GeoTiffStrips {
  int32_t rows_per_strip = 0;
  std::vector<uint32_t> byte_counts;  // one per strip
};

// Rows of one strip: one row when the image is at most 8192 bytes, else the whole rows
// of the smallest strip size from 8192 bytes up, doubling, that holds a row.
GeoTiffStrips geotiff_strips(const GeoTiffImage& image);

// Why the header cannot be written (an EPSG code the signed 16-bit key cannot hold, an
// image without rows or columns or too large for 32-bit offsets); none when it can.
std::optional<std::string> geotiff_header_problem(const GeoTiffImage& image);

// GDAL's metadata text of the statistics (six lines, each ending in a line feed) and
// its no-data text ("-99999" and a NUL).
std::string gdal_metadata_text(const GeoTiffImage& image);
std::string gdal_nodata_text(float no_data);

inline constexpr std::string_view kGeoTiffHeaderError =
    "An error occurred while writing the GeoTIFF header: ";

// Writes the header into an empty file and leaves the file at the first pixel byte: 0.
// On failure shows kGeoTiffHeaderError with the reason and gives -1; the caller then
// abandons the file.
int32_t write_geotiff_header(GridOutputFile& file, const GeoTiffImage& image);

}  // namespace qelgrid::gridexport
