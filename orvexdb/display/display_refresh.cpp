#include "display/display_refresh.h"

#include "db/survey_database.h"
#include "dbmaint/survey/survey_tree_load.h"
#include "display/readings/cell_averages.h"
#include "display/readings/display_grid.h"
#include "display/decay/decay_graph.h"
#include "display/display_state.h"
#include "display/node/node_display.h"
#include "display/node/node_display_state.h"
#include "display/repeats/repeat_details.h"
#include "display/repeats/repeat_points.h"
#include "display/selection/saved_selections.h"
#include "display/updating_scope.h"
#include "geometry/geometry_state.h"
#include "processing/processing_state.h"
#include "processing/site_map/plan_canvas.h"
#include "processing/site_map/site_map_drawing.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "progress/progress.h"

namespace orvex::display {

namespace {

void call(const std::function<void()>& service) {
  if (service) service();
}

PanelApi* panel(int32_t index) {
  const auto& panels = display_controls().panels;
  if (index < 0 || index >= display_state().panel_count ||
      index >= static_cast<int32_t>(panels.size()))
    return nullptr;
  return panels[static_cast<size_t>(index)];
}

// Follows the active panel's colour section; the site map colours its points by that
// section's range while "Display value" is ticked.
void follow_active_colour_section() {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  PanelApi* active = panel(s.active_panel_index);
  if (!active) return;
  const int32_t section = active->colour_section();
  if (section == v.display_colour_section) return;
  v.display_colour_section = section;
  active->get_display_index_and_range(v.display_colour_index, v.display_range_min,
                                      v.display_range_max);
  if (display_controls().Check_display_value)
    processing::processing_state().site_map.site_map_drawn = 0;
}

int16_t box(bool checked) { return checked ? 1 : 0; }

void draw_site_map() {
  NodeDisplayState& n = node_display_state();
  const DisplayControls& c = n.controls;
  if (!n.tree || !n.site_map_picture || !n.site_map_scale) return;
  processing::SiteMapOptions options;
  options.hide_plot_points = box(c.Check_hide_plotpoints);
  options.show_links = box(c.Check_show_links_0);
  options.show_all_links = box(c.Check_show_links_1);
  options.show_elevation = box(c.Check_show_elev);
  options.display_value = box(c.Check_display_value);
  processing::display_site_map(std::max(0, c.Combo_coordinates.index()), *n.tree,
                               *n.site_map_picture, *n.site_map_scale, options, 0,
                               geometry::geometry_state().survey_transform);
}

}  // namespace

void refresh_display_pseudosection(bool update_grid, int32_t& status, const DisplayRedraw& views) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  NodeDisplayState& n = node_display_state();
  const DisplayControls& c = n.controls;
  status = 0;
  // Each panel reports on its own drawing; one panel's failure is not handed to the next.
  for (int32_t i = 0; i < s.panel_count; ++i) {
    PanelApi* p = panel(i);
    if (!p) continue;
    p->set_doApplyMask(c.Check_apply_mask);
    int32_t panel_status = 0;
    p->update_pseudosection_display(update_grid, v.current_plot_point, v.current_level,
                                    panel_status);
    if (status == 0) status = panel_status;
  }
  if (status != 0) return;
  display_repeat_averages();
  if (c.Combo_view.index() == 1) views.display_repeat_graph();
  if (s.line_stats_open) {
    if (!s.crossplot_current)
      call(n.services.generate_crossplot);
    else if (!s.crossplot_point_current)
      call(n.services.select_crossplot_point);
  }
}

void refresh_database_display(bool update_grid, const DisplayRedraw& views) {
  DisplayState& s = display_state();
  NodeDisplayState& n = node_display_state();
  if (s.display_updating) return;
  UpdatingScope updating;
  try {
    if (!db::survey_database().open || s.node_display_busy) return;
    const int32_t view = n.controls.Combo_view.index();
    if (view != 1) {
      int32_t repeat_status = 0;
      initialise_repeat_data_list(repeat_status);
    }
    follow_active_colour_section();
    switch (view) {
      case 0:
        draw_site_map();
        display_repeat_averages();
        break;
      case 1:
        views.display_repeat_graph();
        break;
      case 2:
        views.display_repeat_data_list();
        break;
      default:
        break;
    }
    int32_t status = 0;
    refresh_display_pseudosection(update_grid, status, views);
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while refreshing the display: ", error);
  }
}

DisplayRedraw program_display_redraw() {
  return DisplayRedraw{[](bool update_grid) { refresh_database_display(update_grid); },
                       display_repeat_graph, display_repeat_data_list};
}

void update_display(const DisplayRedraw& views) {
  view::ViewState& s = view::view_state();
  DisplayControls& c = display_controls();
  update_averages(s.current_plot_point, s.current_level);
  update_data_ranges();
  const int32_t point = s.current_plot_point, level = s.current_level;
  const int32_t scroll = c.repeat.VScroll_repeat;
  generate_display_data();
  s.current_plot_point = point;
  s.current_level = level;
  if (c.Check_display_value) processing::processing_state().site_map.site_map_drawn = 0;
  s.decay_graph_valid = false;
  views.refresh_database_display(true);
  c.repeat.VScroll_repeat = scroll;
}

int32_t find_node_with_data(NodeSearchFailure failure) {
  const processing::NodeTree* tree = node_display_state().tree;
  if (!tree) return -1;
  try {
    for (int32_t node = 1; node <= tree->NodeCount(); ++node) {
      const int32_t id = processing::node_id_of_key(tree->GetNodeKey(node));
      auto rs = db::survey_database().database.OpenRecordset(
          "SELECT NumData FROM [Survey Structure] WHERE ID = ?",
          kestrine::dao::RecordsetType::Snapshot, {kestrine::dao::Value(id)});
      if (rs.IsEOF()) continue;
      const kestrine::dao::Value count = rs.Fields("NumData").value();
      if (!count.is_null() && count.as_long() > 0) return node;
    }
  } catch (const std::exception&) {
    if (failure == NodeSearchFailure::Throws) throw;
  }
  return -1;
}

void reset_database_display(int32_t& status) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  NodeDisplayServices& services = node_display_state().services;
  if (s.node_display_busy) return;
  kestrine::progress::BusyScope busy;
  call(services.update_plot_points);
  if (services.load_survey_tree) services.load_survey_tree(status);
  dbmaint::update_node_data_counts();
  processing::processing_state().site_map.data.is_valid = 0;
  v.current_node = -1;
  const int32_t node = find_node_with_data();
  // Without a node holding data nothing is shown, so nothing is highlighted.
  if (node < 1) return;
  display_data_for_node_on_form(node, false, status);
  if (services.highlight_node) services.highlight_node(v.current_node);
}

void apply_mask_clicked() {
  generate_display_data();
  refresh_database_display(true);
}

}  // namespace orvex::display
