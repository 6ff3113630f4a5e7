// The viewer's display window and scale: the full view of given limits, the fit of the
// window to the picture's aspect, the re-centring after the picture changes size, and the
// visible cells of the grid image with where they land in the picture.
#pragma once

#include "qelgrid/viewer/viewer_state.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qelgrid::viewer {

// Makes the full view show limits (x minimum, x maximum, y minimum, y maximum: the first
// four values) widened to the picture's aspect. With zoom_scale 0 or 1, or no valid
// display window, the display window becomes the full view and zoom_scale 1; otherwise
// the window is kept. When no picture size is known yet, picture_width/height (pixels)
// give it. Fewer than four values throw std::out_of_range to the caller.
void layout_full_view(GridViewerState& s, const std::vector<double>& limits, double picture_width,
                      double picture_height);

// Widens the display window about its centre to the picture's aspect and sets the scale;
// an empty window or an unknown aspect gives the full view.
void fit_window_to_picture_aspect(GridViewerState& s);

// The picture now measures new_width x new_height pixels: the window grows or shrinks by
// the difference on both sides, so that its centre and the scale stay as they were.
void follow_picture_resize(GridViewerState& s, double new_width, double new_height);

// The grid's cell-edge extent: from the west edge of the first column to the east edge of
// the last, and the same for the rows.
std::vector<double> grid_cell_edge_extent(const GridViewerState& s);

// The visible cells (columns c1..c2 counted from the west, rows r1..r2 from the south)
// and the picture rectangle their full cells span, in pixels.
struct ViewDrawPlan {
  int32_t c1 = 0, c2 = 0, r1 = 0, r2 = 0;
  double left = 0, right = 0, top = 0, bottom = 0;
};

// Puts a reversed display window in order in place; none for an empty window, a grid
// without cells, a window beside the grid or a destination under one pixel.
std::optional<ViewDrawPlan> plan_view_image(GridViewerState& s);

}  // namespace qelgrid::viewer
