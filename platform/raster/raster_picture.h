// Raster pictures for the program's image display and the grid viewer: the pixels of a
// georeferenced picture cut to the window shown, with the georeference moved onto the
// pixels kept, an optional bitmap copy, the picture's layout and a QImage ready to paint.
#pragma once

#include "raster/tiff_header.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace kestrine::raster {

// A window in map units; `use` no keeps the whole picture.
struct MapWindow {
  bool use = false;
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
};

struct RasterPicture {
  int32_t colour_type = 0;  // 1 grey or palette, 3 RGB, 4 RGB with alpha
  int32_t bits_per_pixel = 0;
  int32_t colours_used = 0;  // palette size; 0 for true-colour pictures
  // The palette entries, each blue, green, red and a reserved byte from the lowest byte up.
  std::vector<uint32_t> palette;
  QImage picture;  // Format_ARGB32, top row first
  int32_t width = 0, height = 0;
};

// Loads `image_file`, cuts it to `window` (the georeference `geo` is normalised for the
// picture's size and then describes the centres of the pixels kept, its pixel positions
// 0), saves the result as a bitmap at `copy_file` when `save_copy` is set and the name
// is not empty, and fills `out`. status 0, or -1 for an unknown format, a picture that
// cannot be loaded or saved (with a message), a georeference without positive cell
// sizes or a window that misses the picture.
void load_raster_picture(const std::string& image_file, bool save_copy,
                         const std::string& copy_file, const MapWindow& window,
                         RasterGeoreference& geo, RasterPicture& out, int32_t& status);

// The picture of a bitmap file as load_raster_picture makes it. std::runtime_error when
// the file cannot be read as a picture.
QImage load_picture_file(const std::string& path);

// A picture file turned by `angle` degrees (counter-clockwise for positive angles) onto a
// white canvas that holds it whole; width and height are the picture's before the turn.
struct TurnedPicture {
  int32_t width = 0, height = 0;
  QImage picture;
};
// std::runtime_error when the file cannot be read as a picture or turned.
TurnedPicture load_turned_picture_file(const std::string& path, double angle);

}  // namespace kestrine::raster
