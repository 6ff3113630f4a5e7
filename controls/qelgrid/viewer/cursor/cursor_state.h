// What the cursor logic keeps between mouse events beside the display state and the
// drag, line and pen it shares with the profile: the button of a select-mode drag, the
// last pixel of a profile-line drag, the overview pan, where the profile picture's
// position marker stands, the line being drawn and what is drawn of the pan and the
// profile line. Pixels count from the picture's top-left corner.
#pragma once

#include "qelgrid/viewer/profile/profile_line.h"

#include <array>
#include <cstdint>

namespace qelgrid::viewer {

struct CursorState {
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
  // The picture's drawing (ViewBuffers::picture_generation) on which the line of
  // profile_line was last drawn; -1 when it is not drawn. A repaint wipes the line, so it
  // is drawn over again, not erased, once the picture has been replaced.
  int64_t profile_line_drawn_at = -1;
};

}  // namespace qelgrid::viewer
