// What the cursor logic keeps between mouse events beside the display state: the drag
// and its start, the line being measured or profiled, the overview pan, the position
// marker of the profile picture and the picture's pen. Pixels count from the picture's
// top-left corner; -99999 marks an unset point.
#pragma once

#include <array>
#include <cstdint>

namespace qelgrid::viewer {

struct CursorState {
  // x1, x2, y1, y2 in pixels: where a drag or line started and the last pixel reached.
  std::array<float, 4> drag_box_px{};
  // x1, x2, y1, y2 in grid units: the same points, or the window when a pan started.
  std::array<double, 4> drag_box_grid{};
  // The button that went down in select mode (1 or 2).
  int32_t select_drag_button = 0;
  // The current drag has moved: its pointer is set on the first move only.
  bool drag_moved = false;
  // The line's unit direction, its length in grid units and its azimuth in degrees.
  double line_dir_x = 0, line_dir_y = 1;
  double line_length = 0, line_azimuth = 0;
  // The last pixel while the profile line is dragged.
  std::array<int32_t, 2> drag_last_px{};
  // The zoom and scale when an overview pan began, its last pixel and the size in
  // pixels of the rectangle that stands for the former view.
  double overview_saved_zoom = 0, overview_saved_scale = 0;
  std::array<int32_t, 2> overview_last_px{};
  std::array<double, 2> overview_rect_size{};
  // The position marker drawn in the profile picture.
  bool profile_marker_shown = false;
  std::array<float, 2> profile_marker_px{};
  // The width of the picture's pen in pixels.
  int32_t picture_pen_width = 1;
};

}  // namespace qelgrid::viewer
