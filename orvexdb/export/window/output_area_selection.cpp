// The "Area Selection" tab of the output window: the clip rectangle over the site map,
// the clip check boxes, the shift buttons with their step boxes, the pan and zoom bars,
// "Reset" and the read-out of the position under the mouse.
#include "export/window/output_window.h"

#include "base/number_format.h"
#include "export/output_window_state.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_data.h"
#include "processing/site_map/site_map_drawing.h"
#include "util/numbers/entry_number.h"

#include <algorithm>
#include <array>
#include <optional>

namespace orvex::output {

namespace {

processing::SiteMap& shared_site_map() { return processing::processing_state().site_map; }

int16_t checked(int32_t value) { return value == 1 ? -1 : 0; }

std::string limit_text(double value) { return kestrine::base::fixed_text(value, 1); }

}  // namespace

void OutputWindow::redraw_site_map() {
  // The shared map is drawn again for this window's picture, tree and transform.
  shared_site_map().site_map_drawn = 0;
  if (site_map.tree && site_map.picture) {
    processing::SiteMapOptions options;
    options.show_elevation = static_cast<int16_t>(controls.area.show_elevation);
    processing::display_site_map(std::max(0, controls.output_coordinates.index), *site_map.tree,
                                 *site_map.picture, site_scale, options, use_output_transform,
                                 output_transform);
    // The main window's own picture is drawn again at its next turn.
    shared_site_map().site_map_drawn = 0;
    if (services_.site_map_shown) services_.site_map_shown();
  } else if (services_.draw_site_map) {
    services_.draw_site_map();
  }
}

void OutputWindow::display_output_limits() {
  OutputWindowState& state = output_window_state();
  OutputOptions& options = edited_options();
  options.clip_to_limits = checked(controls.area.apply_limits);
  options.clip_limits_valid = 0;
  options.clip_rx_electrodes = checked(controls.command.clip_electrodes);
  if (options.clip_to_limits == 0) return;
  const std::optional<double> min_x = util::entry_number(controls.area.min_x);
  const std::optional<double> max_x = util::entry_number(controls.area.max_x);
  const std::optional<double> min_y = util::entry_number(controls.area.min_y);
  const std::optional<double> max_y = util::entry_number(controls.area.max_y);
  if (!min_x || !max_x || !min_y || !max_y || !(*max_x > *min_x) || !(*max_y > *min_y)) return;
  options.clip_limits_valid = -1;
  state.clip_min_x = *min_x;
  state.clip_max_x = *max_x;
  state.clip_min_y = *min_y;
  state.clip_max_y = *max_y;
  redraw_site_map();
  if (!site_map.picture) return;
  processing::PlanCanvas& picture = *site_map.picture;
  const processing::SiteMapView& view = shared_site_map().view;
  const double x1 = processing::picture_x(view, state.clip_min_x);
  const double x2 = processing::picture_x(view, state.clip_max_x);
  const double y1 = processing::picture_y(view, picture.height(), state.clip_min_y);
  const double y2 = processing::picture_y(view, picture.height(), state.clip_max_y);
  picture.set_pen_width(1);
  picture.line(x1, y1, x2, y1, processing::colour_black);
  picture.line(x2, y1, x2, y2, processing::colour_black);
  picture.line(x2, y2, x1, y2, processing::colour_black);
  picture.line(x1, y2, x1, y1, processing::colour_black);
  if (services_.site_map_shown) services_.site_map_shown();
}

void OutputWindow::apply_limits_click() {
  edited_options().clip_to_limits = checked(controls.area.apply_limits);
  redraw_site_map();
  display_output_limits();
}

void OutputWindow::clip_electrodes_click() {
  edited_options().clip_rx_electrodes = checked(controls.command.clip_electrodes);
  display_output_limits();
}

void OutputWindow::show_elevation_click() {
  if (output_window_state().events_busy != 0) return;
  redraw_site_map();
}

void OutputWindow::tree_mouse_up() {
  if (output_window_state().events_busy != 0 || !site_map.tree) return;
  processing::reset_sitemap_data(*site_map.tree, use_output_transform, output_transform);
  redraw_site_map();
}

void OutputWindow::limit_box_change() {
  if (output_window_state().events_busy == 0) display_output_limits();
}

void OutputWindow::shift_click(bool right, int32_t index) {
  AreaSelectionControls& area = controls.area;
  // The X limits (0, 1, 10, 11) move by the X step, the Y limits by the Y step.
  const bool x_limits = index == 0 || index == 1 || index == 10 || index == 11;
  std::string& step_box = x_limits ? area.step_x : area.step_y;
  if (!util::entry_number(step_box)) step_box = "100";
  const processing::SiteMapView& view = shared_site_map().view;
  const std::array<std::pair<std::string*, double>, 4> limits{{{&area.min_x, view.x_min},
                                                               {&area.max_x, view.x_max},
                                                               {&area.min_y, view.y_min},
                                                               {&area.max_y, view.y_max}}};
  for (const auto& [box, edge] : limits) {
    if (util::entry_number(*box)) continue;
    *box = limit_text(edge);
    limit_box_change();
  }
  const float step = static_cast<float>(*util::entry_number(step_box));
  auto move = [&](std::string& box) {
    const double value = *util::entry_number(box);
    box = limit_text(right ? value + step : value - step);
    limit_box_change();
  };
  switch (index) {
    case 0:
      move(area.min_x);
      break;
    case 1:
      move(area.max_x);
      break;
    case 2:
      move(area.min_y);
      break;
    case 3:
      move(area.max_y);
      break;
    case 10:
    case 11:
      move(area.min_x);
      move(area.max_x);
      break;
    case 12:
    case 13:
      move(area.min_y);
      move(area.max_y);
      break;
    default:
      break;
  }
}

void OutputWindow::move_centre(double& centre, double extent, int32_t value, int32_t& bar) {
  OutputWindowState& state = output_window_state();
  if (state.events_busy != 0) return;
  centre -= value / 10.0 * extent;
  redraw_site_map();
  display_output_limits();
  state.events_busy = -1;
  bar = 0;
  state.events_busy = 0;
}

void OutputWindow::x_centre_scroll(int32_t value) {
  controls.area.x_centre_bar = value;
  processing::SiteMapView& view = shared_site_map().view;
  move_centre(view.x_centre, view.x_extent, value, controls.area.x_centre_bar);
}

void OutputWindow::y_centre_scroll(int32_t value) {
  controls.area.y_centre_bar = value;
  processing::SiteMapView& view = shared_site_map().view;
  move_centre(view.y_centre, view.y_extent, value, controls.area.y_centre_bar);
}

void OutputWindow::scale_scroll() {
  OutputWindowState& state = output_window_state();
  if (state.events_busy != 0) return;
  state.events_busy = -1;
  redraw_site_map();
  display_output_limits();
  state.events_busy = 0;
}

void OutputWindow::reset_click() {
  if (site_map.tree)
    processing::reset_sitemap_data(*site_map.tree, use_output_transform, output_transform);
  redraw_site_map();
  display_output_limits();
}

void OutputWindow::site_map_mouse_move(double x, double y) {
  const processing::SiteMapView& view = shared_site_map().view;
  if (!(view.x_scale > 0) || !site_map.picture) return;
  controls.area.easting = limit_text(x / view.x_scale + view.x_min);
  controls.area.northing = limit_text((site_map.picture->height() - y) / view.y_scale + view.y_min);
}

}  // namespace orvex::output
