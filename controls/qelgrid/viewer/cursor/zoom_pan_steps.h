// The arithmetic of the mouse's zoom, pan and overview pan: the new zoom at the end of a
// zoom box or click, the window a pan drag shows, and where the overview pan puts the
// former view and the centre it ends on. Pixels count from the picture's top-left corner,
// y downwards; windows are xmin, xmax, ymin, ymax in grid units.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace qelgrid::viewer {

// A drag of this many pixels or fewer in either direction is a click.
inline constexpr double zoom_box_click_pixels = 8;
// The most a zoom box or click zooms to.
inline constexpr double largest_zoom_scale = 100;

struct ZoomEnd {
  bool zoom_in = true;
  // The drag began in select mode: a click then zooms nothing.
  bool select_drag = false;
  double zoom = 1;
  // The box in pixels (as the last move left it) and in grid units, and the window shown.
  double box_width_px = 0, box_height_px = 0;
  double box_width = 0, box_height = 0;
  double window_width = 0, window_height = 0;
};

// The zoom the end of a zoom drag asks for, at most largest_zoom_scale; none when it asks
// for no zoom (a click after a select-mode drag). A box bigger than a click both ways
// zooms in to fill the window with it (zoom x the smaller of window / box) or out to fit
// the window into it (zoom x the larger of box / window); a click doubles the zoom, or
// halves one above 2 and gives the full view (1) otherwise.
std::optional<double> zoom_end_scale(const ZoomEnd& end);

// The window of a pan that started with `start` and has moved dx_px, dy_px pixels: the
// grid follows the mouse.
std::array<double, 4> panned_window(const std::array<double, 4>& start, double dx_px, double dy_px,
                                    double units_per_pixel);

// The overview pan's start: the pixel of the window's centre in the full view of a picture
// of width x height pixels, and the size in pixels of the rectangle that stands for the
// window there.
struct OverviewStart {
  int32_t px = 0, py = 0;
  std::array<double, 2> rect_size{};
};
OverviewStart overview_start(const std::array<double, 4>& window, const std::array<double, 4>& full,
                             int32_t width, int32_t height);

// The rectangle of the former window in the full view's pixels (x1, x2, y1, y2), centred
// on the former window's centre, `rect_size` big.
std::array<float, 4> overview_rectangle(const std::array<double, 4>& former,
                                        const std::array<double, 4>& full, double units_per_pixel,
                                        const std::array<double, 2>& rect_size);

// The grid point at the centre of the overview rectangle (x1, x2, y1, y2 pixels of the
// full view).
std::array<double, 2> overview_end_centre(const std::array<float, 4>& rect,
                                          const std::array<double, 4>& full,
                                          double units_per_pixel);

}  // namespace qelgrid::viewer
