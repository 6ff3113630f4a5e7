// The files of a raster export and the georeference files written beside its image for
// GIS programs that read a plain image plus where it lies: an ESRI header (".hdr"), a
// world file (".tfw", ".jpgw", ...) and a MapInfo raster table (".tab"), text files of
// lines ending in CR LF. Each names the image actually written, and all describe one
// registration: the centre of the north-west pixel at (xmin, ymax), the cell centre of
// the grid's north-west cell, as the grid exports give it.
#pragma once

#include "qelgrid/export/grid_output_file.h"
#include "qelgrid/export/output_grid.h"
#include "qelgrid/projections/projection_dialog_state.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qelgrid::gridexport {

// What holds the pixels: the band-interleaved file, the RGB GeoTIFF, or an image of the
// image library.
enum class RasterImageKind { BandInterleaved, GeoTiff, Jpeg, Jpeg2000, Bitmap };

// The files one raster export writes; a side file the format has none of is empty.
struct RasterOutputFiles {
  std::string stem;  // folder and base name of the chosen name
  RasterImageKind kind = RasterImageKind::Bitmap;
  std::string image;  // stem.bil, stem.tif, stem.jpg, stem.j2k or stem.bmp
  std::string esri_header;
  std::string mapinfo_tab;
  std::string world_file;
  // The image first, then the side files.
  std::vector<std::filesystem::path> all() const;
};

// The files of the format under the chosen name: "BIL (ArcView)" (5) writes stem.hdr,
// stem.tab and stem.bil; "GeoTIFF Raster" (6) stem.tfw and stem.tif; "BMP/JPG for
// ArcView/MapInfo" (11) stem.hdr, stem.tab, the image (stem.jpg for an extension JPG or
// JPEG, stem.j2k for J2K, else stem.bmp) and its world file, the image's name and "w"
// (map.jpgw, map.j2kw, map.bmpw). None for another code, and for code 11 under a TIF
// or TIFF name, which it has no image for.
std::optional<RasterOutputFiles> raster_output_files(const std::string& output_path,
                                                     int32_t format_code);

// The ESRI header's 32 lines: labels padded to 18 characters ("NBANDS" to 19), the
// north-west pixel centre (xmin, ymax), the cell sizes and counts, three 8-bit bands.
std::vector<std::string> esri_header_lines(const OutputGrid& grid);

// The world file's six lines: dx, 0, 0, -dy, xmin and ymax, a blank before a number
// that is not negative and no 0 before the point (" .5").
std::vector<std::string> world_file_lines(const OutputGrid& grid);

// The coordinate-system clause gives longitude and latitude (MapInfo's projection 1),
// which carry no units line.
bool longitude_latitude_clause(std::string_view coordsys);

// The MapInfo raster table of the image named `image_file_name` (no folder): its four
// control points on the image's corners (the grid's outer cell edges) at pixels (0, 0)
// to (nx, ny), the clause (a non-earth system in metres when empty), a units line
// unless the clause is longitude and latitude (degree when the grid lies within
// -180..180 and -90..90, else m), and white shown transparent when asked.
std::vector<std::string> mapinfo_tab_lines(const OutputGrid& grid, std::string_view image_file_name,
                                           const projections::MapInfoRegistration& mapinfo);

inline constexpr std::string_view kTabFileError =
    "An error occurred while wrting the tab file header: ";

// The side files of one export, written and waiting to be put in their places.
struct RasterSideFiles {
  std::unique_ptr<GridOutputFile> esri_header;
  std::unique_ptr<GridOutputFile> mapinfo_tab;
  std::unique_ptr<GridOutputFile> world_file;
  // Puts each file in its target's place. A table that cannot be is reported with
  // kTabFileError and the reason, and the files after it still are; any other failure
  // throws std::runtime_error.
  void commit();
};

// Writes the side files the export's files name (none is in place yet). A table that
// cannot be written is reported with kTabFileError and left out; the others throw
// std::runtime_error on failure.
RasterSideFiles write_raster_side_files(const RasterOutputFiles& files, const OutputGrid& grid,
                                        const projections::MapInfoRegistration& mapinfo);

}  // namespace qelgrid::gridexport
