// The map position of a raster picture: which side file belongs to an image, reading
// any kind of side file (world file, MapInfo TAB, ENVI header, GRF, EGB, GeoTIFF), and
// turning what it gives into the centres of the outer pixels and positive cell sizes.
#pragma once

#include "raster/egb_registration.h"
#include "raster/tiff_header.h"

#include <cstdint>
#include <string>

namespace kestrine::raster {

// Anything not above this counts as an unset coordinate.
inline constexpr double unset_coordinate_limit = -1e30;

// The image library's format code for the file, from its content or else its name;
// -1 when unknown.
int32_t raster_format_of_file(const std::string& path);

// The side file of an image: "<image>w" first, then the names its extension allows; a
// GeoTIFF with its own tags is its own side file (and any TIFF is, when no other is
// found). Empty when there is none.
std::string find_world_file(const std::string& image);

// Fills header.geo (and, from a GeoTIFF, the projection, statistics and NoData value)
// from one side file, and `egb` from an EGB file. status 0 on success, else -1.
void read_world_file(const std::string& side_file, GeoTiffHeader& header, EgbRegistration& egb,
                     int32_t& status);

// Turns a georeference into the centres of the first and last columns and of the bottom
// and top rows with positive cell sizes. The pixel positions are 0 afterwards, so a
// second call changes nothing. Control points (differing pixel columns) give the cell
// sizes; their pixel positions are corner-based.
void normalise_georeference(RasterGeoreference& geo, int32_t width, int32_t height);

struct RasterHeader {
  std::string side_file;
  int32_t width = 0, height = 0;
  int32_t render_mode = 0;
  GeoTiffHeader header;  // geo holds the normalised georeference
  EgbRegistration egb;
};

// The size of an image and its georeference from its side file; for a TIFF, is_data and
// the layout are those of its own samples whichever side file placed it. status 0 when the
// side file was read, every extent is set and both cell sizes are positive; else -1.
void read_raster_header(const std::string& image, RasterHeader& raster, int32_t& status);

}  // namespace kestrine::raster
