// Drawing one grid or georeferenced raster picture into a picture surface, fitted into
// it with the surface's own scale units, and telling the caller where it landed so that
// it can draw its own overlays in map coordinates: a map point (x, y) lies at
// (x_offset + (x - left_x) * scale, y_offset + (top_y - y) * scale).
#pragma once

#include "display/image/image_display_state.h"
#include "display/image/picture_surface.h"

#include <cstdint>
#include <string>

namespace orvex::display {

struct ImageDisplayRequest {
  std::string grid_file;
  std::string shade_file;       // derivative grid of the sun-shaded renderer; empty: no shading
  int32_t colour_style = 0;     // 5 with a shade file selects sun shading
  int32_t render_mode = 0;      // 3: colour-table renderer; set to 3 when a raster's size is read
  int32_t invert_selector = 0;  // 2 reverses the colour scale
  int32_t scaling_mode = 0;     // 2 equalised, 3 logarithmic, otherwise linear
  std::string histogram_file;   // histogram or class file instead of a computed histogram
  bool keep_bitmap = false;     // render into bitmap_file and leave it on disk
  std::string bitmap_file;
  bool read_window = false;  // read the window, thinned to max_cells, into a working grid
  bool use_limits = false;   // show the limits rather than the whole image
  // In: the window asked for. Out: the image extents where the limits were not used, and
  // always after a kept bitmap.
  double limit_x_min = 0, limit_x_max = 0, limit_y_min = 0, limit_y_max = 0;
  float margin = 0;       // free space kept on the constraining side, in scale units
  int32_t max_cells = 0;  // bound of sqrt(columns x rows) of the working grid; 0: none
};

struct ImagePlacement {
  float x_offset = 0, y_offset = 0, scale = 0;
  double left_x = 0, top_y = 0;
};

// Fits the window x_min..x_max, y_min..y_max into a surface of the given scale size:
// centred on the free axis, touching the margin on the other.
ImagePlacement fit_window(double x_min, double x_max, double y_min, double y_max,
                          double scale_width, double scale_height, float margin);

// The step that thins a grid of the given spans and cell sizes until the square root of
// its columns times rows is at most max_cells (1 when max_cells is 0 or less).
int32_t decimation_step(double span_x, double span_y, double cell_x, double cell_y,
                        int32_t max_cells);

// Whether a window span can be shown: positive, and not narrower than about one cell
// (only positive when the cell size is not known).
bool window_span_shown(double span, double cell);

// The palette of the style under the current palette settings, built when the style,
// the settings or the colour-table file (its modification time) changed since the last.
const PaletteCache& display_palette(int32_t style);

// Draws the request's file into `picture` and fills `placement`. status 0, or negative
// with the reason shown where there is one; temporary files are removed on every path.
void display_grid_image(ImageDisplayRequest& request, PictureSurface& picture,
                        ImagePlacement& placement, int32_t& status);

}  // namespace orvex::display
