// What the cursor modes keep of one viewer between mouse events: the mode, the cursor's
// position and the value under it, the not-XOR rubber band, the drag or line being drawn
// (which the profile reads), the select-mode drag, the overview pan, where the profile
// picture's position marker stands and what is drawn of the pan and the profile line.
// Pixels count from the picture's top-left corner.
#pragma once

#include "qelgrid/viewer/profile/profile_line.h"
#include "qelgrid/viewer/viewer_state.h"
#include "qelgrid/viewer/viewer_types.h"

#include <array>
#include <cstdint>

namespace qelgrid::viewer {

struct CursorState {
  enmCursorMode mode = CursorModeSelect;
  std::array<double, 2> position{};
  float value = 0;
  // The rubber band in picture pixels (kind 0 a cross, 1 a line, 2 a box); unset_pixel in
  // an x entry marks an unset point.
  int32_t rubber_band_kind = 0;
  std::array<double, 4> rubber_band{};
  bool select_drag = false;
  bool line_in_progress = false;
  // A drag or drawn line in picture pixels (x1, x2, y1, y2: where it started, the last
  // pixel reached) and the same points in grid units; whether the drag has moved; the
  // width of the picture's not-XOR pen.
  std::array<float, 4> drag_box_px{};
  LineEnds drag_box_grid{};
  bool drag_moved = false;
  int32_t picture_pen_width = 1;
  // The button that went down in select mode (1 or 2).
  int32_t select_drag_button = 0;
  // The last pixel while the profile line is dragged.
  std::array<int32_t, 2> drag_last_px{};
  // The zoom and scale when an overview pan began, its last pixel and the size in
  // pixels of the rectangle that stands for the former view.
  double overview_saved_zoom = 0, overview_saved_scale = 0;
  std::array<int32_t, 2> overview_last_px{};
  std::array<double, 2> overview_rect_size{};
  // Where the position marker stands in the profile picture.
  std::array<float, 2> profile_marker_px{};
  // The measure or profile line being drawn: its direction, length and azimuth.
  LineGeometry drawn_line;
  // A pan moved the window without drawing the view for it yet (its first move).
  bool pan_view_stale = false;
  // The picture's drawing (ViewBuffers::picture_generation) on which the profile
  // line was last drawn; -1 when it is not drawn. A repaint wipes the line, so it
  // is drawn over again, not erased, once the picture has been replaced.
  int64_t profile_line_drawn_at = -1;

  // Both points of the rubber band unset.
  void unset_rubber_band() { rubber_band[0] = rubber_band[2] = unset_pixel; }
};

}  // namespace qelgrid::viewer
