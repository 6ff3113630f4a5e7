// The steps of the cursor modes that the dispatch hands on to: the zoom box and the pan,
// the overview pan with the middle button, and the measure and profile line. Until the
// code of those modes is part of the control, a press, move or release in them changes
// nothing beyond what the dispatch itself does (the cursor position, the value read-out,
// the rubber band's cross and the status bar).
#include "qelgrid/viewer/grid_viewer.h"

namespace qelgrid::viewer {

void GridViewer::start_drag(int32_t, int32_t, int32_t, int32_t) {}
void GridViewer::overview_pan_start(bool, int32_t, int32_t, int32_t) {}
void GridViewer::drag_move(int32_t, int32_t, int32_t) {}
void GridViewer::overview_rectangle_move(int32_t, int32_t) {}
void GridViewer::zoom_end(int32_t, int32_t) {}
void GridViewer::pan_end(int32_t, int32_t) {}
void GridViewer::overview_pan_end(int32_t, int32_t) {}
void GridViewer::line_mouse_down(int32_t, int32_t) {}
void GridViewer::line_mouse_move(int32_t, int32_t, int32_t) {}
void GridViewer::profile_mouse_up(int32_t, int32_t) {}

}  // namespace qelgrid::viewer
