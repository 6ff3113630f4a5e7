// The select-mode pick: the point of a selectable overlay item nearest to the cursor.
#pragma once

#include "qelgrid/viewer/overlay/overlay_display_list.h"

#include <cstdint>
#include <optional>

namespace qelgrid::viewer {

struct OverlayPick {
  int32_t item = 0;
  int32_t index = -1;  // the vertex of a poly item, -1 for the other kinds
  double x = 0, y = 0;
};

// Among the items the host drew with canSelect above 0, the candidate point nearest to
// (x, y) by true distance: the first corner of lines and rectangles, the position of
// markers and texts, every vertex of poly items. Items are visited from the highest
// number down and the vertices in order, and a tie keeps the point found first.
std::optional<OverlayPick> nearest_selectable_point(const OverlayDisplayList& list, double x,
                                                    double y);

}  // namespace qelgrid::viewer
