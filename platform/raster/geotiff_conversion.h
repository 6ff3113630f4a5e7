// A TIFF turned into a file the image display or the grid viewer can show: a data TIFF
// (signed or floating-point samples) becomes a Geosoft working grid with its NoData cells
// as dummies and its statistics in the header; any other TIFF is copied as a bitmap. A
// vertical section also gets its section transform file (".crd") beside it. The grid is
// written through the numerical library, which the caller has loaded.
#pragma once

#include "raster/raster_picture.h"
#include "raster/tiff_header.h"

#include <cstdint>
#include <string>

namespace kestrine::raster {

// The conversion modes: the transform file is written only when asked for.
inline constexpr int32_t convert_with_section_file = 1;
inline constexpr int32_t convert_only = 2;

// Every how many columns and rows a data image is read into the grid (1: every cell).
struct CellStep {
  int32_t x = 1, y = 1;
};

// Reads the header of `path` into `header` (its georeference holds the caller's values
// on entry, kept where the file has none), writes the section transform file in
// convert_with_section_file mode for a three-tie-point image (an existing one is kept;
// one that cannot be written does not stop the conversion), then writes `output_path`:
// the grid of the window's cells, or the whole image without a window. A data image is
// thinned to every step-th column and row, counted from the window's west column and
// south row; a colour image is copied whole. status 0, or -1 when the header cannot be
// read, the layout cannot be converted, the window misses the image, a step is below 1
// or a file cannot be written.
void convert_geotiff(int32_t mode, const std::string& path, const MapWindow& window,
                     const std::string& output_path, GeoTiffHeader& header, int32_t& status,
                     CellStep step = {});

// The name of the section transform file of a TIFF: its folder and base name with ".crd".
std::string section_transform_path(const std::string& tiff_path);

// Writes the section transform file of a vertical section unless one exists; false
// when it could not be written (nothing is left behind then).
bool write_section_transform_file(const std::string& tiff_path, const GeoTiffHeader& header);

}  // namespace kestrine::raster
