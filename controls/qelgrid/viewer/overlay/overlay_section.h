// What the overlay keeps of one viewer: the host's graphics by item number and the point
// of one of them that is selected.
#pragma once

#include "qelgrid/viewer/overlay/overlay_display_list.h"

namespace qelgrid::viewer {

struct OverlaySection {
  OverlayDisplayList list;
  OverlaySelection selection;
};

}  // namespace qelgrid::viewer
