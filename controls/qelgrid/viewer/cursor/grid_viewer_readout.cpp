// At a press on the picture: the value of the work-grid cell under the cursor in the
// status bar, and in select mode the pick of the nearest selectable overlay point.
#include "qelgrid/viewer/grid_viewer.h"

#include "base/pattern_format.h"
#include "qelgrid/viewer/cursor/work_grid_value.h"
#include "qelgrid/viewer/overlay/overlay_point_pick.h"

#include <cmath>

namespace qelgrid::viewer {

namespace {
// A point is picked within 4 pixels of the cursor in x and in y.
constexpr double kPickPixels = 4;
constexpr int32_t kSelectionBoxHalfWidth = 8;

using kestrine::base::format_pattern;
}  // namespace

void GridViewer::show_value_under_cursor() {
  const std::string not_available = "N/A";
  if (shows_image_without_values(state_.IHDR)) {
    set_status_panel(3, not_available);
    return;
  }
  const std::optional<WorkGridCell> cell =
      work_grid_cell(state_.IHDR, state_.DHDR, cursor_.position[0], cursor_.position[1]);
  if (!cell || state_.work_grid_file.empty()) {
    set_status_panel(3, not_available);
    return;
  }
  // A value that cannot be read leaves the panel and the last value as they were.
  const std::optional<float> value =
      read_work_grid_value(state_.work_grid_file, state_.IHDR[7], *cell);
  if (!value) return;
  cursor_.value = *value;
  set_status_panel(3,
                   *value <= work_grid_null ? std::string("null") : format_pattern(*value, "0.00"));
}

bool GridViewer::select_nearest_overlay_point(int32_t /*button*/, int32_t /*x*/, int32_t /*y*/) {
  const double cx = cursor_.position[0], cy = cursor_.position[1];
  const std::optional<OverlayPick> pick = nearest_selectable_point(overlay_.list, cx, cy);
  if (!pick) return false;
  const double upp = state_.units_per_pixel;
  if (!(std::fabs(cx - pick->x) / upp < kPickPixels && std::fabs(cy - pick->y) / upp < kPickPixels))
    return false;
  cursor_.select_drag = false;
  cursor_.drag_moved = false;
  OverlaySelection& sel = overlay_.selection;
  int32_t half = kSelectionBoxHalfWidth;
  // The old box drawn again goes before the new one is drawn.
  if (sel.point_selected) draw_box(sel.selected_point[0], sel.selected_point[1], half);
  sel.point_selected = true;
  sel.selected_point = {pick->x, pick->y};
  sel.selected_item = {pick->item, pick->index};
  draw_box(sel.selected_point[0], sel.selected_point[1], half);
  set_status_panel(4, format_pattern(pick->item, "0"));
  set_status_panel(5, format_pattern(pick->index, "0"));
  set_status_panel(6, "");
  set_status_panel(7, "");
  qint32 item = pick->item, index = pick->index;
  emit PointSelected(item, index);
  return true;
}

}  // namespace qelgrid::viewer
