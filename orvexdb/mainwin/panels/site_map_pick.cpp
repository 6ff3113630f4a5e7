#include "mainwin/panels/site_map_pick.h"

#include "db/readings/survey_types.h"
#include "mainwin/panels/cell_navigation.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "display/display_state.h"
#include "display/node/node_display.h"
#include "display/node/node_display_state.h"
#include "display/selection/saved_selections.h"
#include "mainwin/panels/display_interaction_state.h"
#include "processing/nodes/node_tree.h"
#include "processing/site_map/plan_canvas.h"
#include "processing/processing_state.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "errors/error_report.h"

#include <cmath>
#include <exception>
#include <optional>

namespace orvex::mainwin {

namespace {

constexpr int32_t kMapCoordinates = 1;

struct PickedReading {
  int32_t owner = 0;
  double plot_point = 0;
  double pseudodepth = 0;
};

double number_or(const kestrine::dao::Value& v, double fallback) {
  return v.is_null() ? fallback : v.as_double();
}

// The nearest used reading among the rows meeting the condition; the first in table
// order wins a tie. Rejected readings are not drawn on the map, so they cannot be picked.
std::optional<PickedReading> nearest_used_reading(const std::string& criteria, double X, double Y,
                                                  bool map_coordinates) {
  db::TableRecordset& readings = db::survey_database().readings;
  if (!readings.open) return std::nullopt;
  kestrine::dao::Recordset& rs = readings.rs;
  const char* x_name = map_coordinates ? "MapPlotPointX" : "PlotPointX";
  const char* y_name = map_coordinates ? "MapPlotPointY" : "PlotPointY";
  std::optional<PickedReading> best;
  double best_distance = 0;
  for (rs.FindFirst(criteria); !rs.NoMatch(); rs.FindNext(criteria)) {
    const kestrine::dao::Value use = rs.Fields("UseReading").value();
    if (use.is_null() || !use.as_bool()) continue;
    const double dx = rs.Fields(x_name).value().as_double() - X;
    const double dy = rs.Fields(y_name).value().as_double() - Y;
    const double distance = std::hypot(dx, dy);
    if (best && !(distance < best_distance)) continue;
    best = PickedReading{rs.Fields("Owner").value().as_long(),
                         number_or(rs.Fields("PlotPoint").value(), -1e30),
                         number_or(rs.Fields("PseudoDepth").value(), -1e30)};
    best_distance = distance;
  }
  return best;
}

// Moves the current cell to the picked reading's plot point and level (0 when the grid
// has none, or when the cell is empty).
void move_to_reading_cell(const PickedReading& picked) {
  view::ViewState& s = view::view_state();
  if (!(s.current_plot_point > 0 && s.current_level > 0)) return;
  s.current_plot_point = 0;
  for (int32_t i = 1; i <= s.plot_point_count; ++i)
    if (std::abs(s.display_plot_points[static_cast<size_t>(i)] - picked.plot_point) < 1) {
      s.current_plot_point = i;
      break;
    }
  if (s.current_plot_point > 0) {
    s.decay_graph_valid = false;
    for (display::PanelApi* panel : display::display_controls().panels) {
      if (!panel) continue;
      panel->setPseudosectionValid(false);
      panel->setIPProfileValid(false);
    }
  }
  // The display levels are pseudodepths rounded to a tenth.
  const double level = util::round_half_even(picked.pseudodepth * 10) / 10;
  s.current_level = 0;
  for (int32_t i = 1; i <= s.level_count; ++i)
    if (std::abs(s.display_levels[static_cast<size_t>(i)] - level) < 0.1) {
      s.current_level = i;
      break;
    }
  if (s.current_plot_point < 1 || s.current_level < 1 ||
      s.cell_reading_range(s.current_level, s.current_plot_point, 1) < 1) {
    s.current_plot_point = 0;
    s.current_level = 0;
    return;
  }
  s.saved_display_selection.saved_plot_point =
      s.display_plot_points[static_cast<size_t>(s.current_plot_point)];
  s.saved_display_selection.saved_level = s.display_levels[static_cast<size_t>(s.current_level)];
}

}  // namespace

bool site_map_coordinates(float x, float y, double& X, double& Y) {
  const processing::SiteMapView& v = processing::processing_state().site_map.view;
  const processing::PlanCanvas* picture = display::node_display_state().site_map_picture;
  if (!(v.x_scale > 0) || !(v.y_scale > 0) || !picture) return false;
  X = x / v.x_scale + v.x_min;
  Y = (picture->height() - y) / v.y_scale + v.y_min;
  return true;
}

std::string site_map_pick_criteria(double X, double Y, int32_t coordinates_index,
                                   int32_t survey_type) {
  // The condition is SQL: numbers with a point, whatever the user's locale.
  const std::string x = util::format_pattern(X, "0.0");
  const std::string y = util::format_pattern(Y, "0.0");
  if (coordinates_index == kMapCoordinates)
    return "Sqr((MapPlotPointX - " + x + ")^2 + (MapPlotPointY - " + y + ")^2) < " +
           (survey_type == db::SurveyType::Rip ? "150" : "50");
  return "Sqr((PlotPointX - " + x + ")^2 + (PlotPointY - " + y + ")^2) < 50";
}

void site_map_mouse_move(float x, float y) {
  double X = 0, Y = 0;
  if (!site_map_coordinates(x, y, X, Y)) return;
  DisplayInteractionState& state = display_interaction_state();
  state.Status_site_map[1] = util::format_pattern_for_display(X, "0.0");
  state.Status_site_map[2] = util::format_pattern_for_display(Y, "0.0");
}

void site_map_mouse_down(int16_t, int16_t, float x, float y, const display::DecayEditSave& save,
                         const display::DisplayRedraw& redraw) {
  display::DisplayState& s = display::display_state();
  view::ViewState& v = view::view_state();
  if (s.node_display_busy) return;
  processing::build_waiting_site_map_data();
  if (processing::processing_state().site_map.data.plot_point_count <= 0) return;
  double X = 0, Y = 0;
  if (!site_map_coordinates(x, y, X, Y)) return;
  commands::SurveyTreeView* tree = display_interaction_state().tree;
  if (!tree) return;
  const int32_t coordinates = display::display_controls().Combo_coordinates.index();
  const std::string criteria = site_map_pick_criteria(X, Y, coordinates, v.display_survey_type);
  try {
    // The stored rows must match what is shown: an edited working copy goes back first.
    if (!db::store_current_reading_dataset()) return;
    const std::optional<PickedReading> picked =
        nearest_used_reading(criteria, X, Y, coordinates == kMapCoordinates);
    if (!picked) return;
    // Showing the picked reading reloads the readings: unsaved decay edits go first.
    if (!settle_unsaved_decay_edits(save)) return;
    for (int32_t node = 1; node <= tree->NodeCount(); ++node) {
      if (processing::node_id_of_key(tree->GetNodeKey(node)) != picked->owner) continue;
      display::save_current_display_selections();
      for (int32_t other = 1; other <= tree->NodeCount(); ++other)
        if (other != node && tree->NodeHilited(other)) tree->setNodeHilited(other, false);
      tree->setNodeHilited(node, true);
      int32_t status = 0;
      display::display_data_for_node_on_form(node, true, status);
      move_to_reading_cell(*picked);
      s.crossplot_current = false;
      redraw.refresh_database_display(false);
      return;
    }
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while picking a reading on the site map: ",
                                 error);
  }
}

}  // namespace orvex::mainwin
