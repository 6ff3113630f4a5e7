// The raster export: the picture the viewer rendered (its colours, histogram stretch and
// shading as displayed, not the grid values) written for GIS programs as "BIL (ArcView)"
// (band-interleaved rows, ESRI header and MapInfo table), "GeoTIFF Raster" (RGB GeoTIFF
// and world file) or "BMP/JPG for ArcView/MapInfo" (BMP, JPEG or JPEG 2000 image with
// world file, ESRI header and MapInfo table), every file registered as the grid exports
// are. Nothing takes a target's name before every file is complete: a failure leaves no
// part of a new file and older files of those names as they were.
#pragma once

#include "qelgrid/export/output_grid.h"
#include "qelgrid/export/raster_export_request.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qelgrid::gridexport {

// Why the grid cannot be written as a raster of the format (no cells, or a GeoTIFF whose
// EPSG code or size the header cannot hold), checked before a file is asked for; none
// when it can.
std::optional<std::string> raster_grid_refusal(int32_t format_code, const OutputGrid& grid,
                                               int32_t epsg_code);

// Why the chosen name cannot be written (a TIFF name for "BMP/JPG for ArcView/MapInfo",
// an image name the MapInfo table cannot quote); none when it can.
std::optional<std::string> raster_name_refusal(const std::string& output_path, int32_t format_code);

// Square cells on the smaller cell size, for a grid whose sizes differ by more than
// 0.01: dx > dy gives nx x dx / dy columns (rounded half to even, then up to a multiple
// of 4) of dy; otherwise ny x dy / dx rows of dx. xmax or ymin follow as the centre of
// the last column or row.
void square_raster_cells(OutputGrid& grid);

inline constexpr std::string_view kInvalidImage = "The current image is not valid";
inline constexpr std::string_view kRasterExportError =
    "An error occurred while projecting the grid: ";

// The whole export, with its own messages: 0 when every file was written, -1 when not.
int32_t write_raster_image_file(RasterExportRequest& request);

}  // namespace qelgrid::gridexport
