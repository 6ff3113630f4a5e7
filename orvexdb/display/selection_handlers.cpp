#include "display/selection_handlers.h"

#include "db/survey_database.h"
#include "display/display_load.h"
#include "display/display_query.h"
#include "display/display_state.h"
#include "display/node_display_state.h"
#include "display/updating_scope.h"
#include "geometry/geometry_state.h"
#include "processing/processing_state.h"
#include "processing/site_map_data.h"

#include "dao/dao.h"
#include "dao/layer_state.h"

#include <charconv>

namespace orvex::display {

namespace {

using kestrine::dao::RecordsetType;

std::optional<double> number_of(const std::string& text) {
  return kestrine::dao::parse_number(text);
}

void refresh(bool update_grid) {
  if (auto& refresh_display = node_display_state().services.refresh_database_display)
    refresh_display(update_grid);
}

void update_site_map_data() {
  DisplayControls& c = display_controls();
  if (c.Combo_coordinates.index() < 0 && c.Combo_coordinates.count() > 0) {
    UpdatingScope updating;
    c.Combo_coordinates.select(0);
    display_state().display_coordinates = 0;
  }
  if (const processing::NodeTree* tree = node_display_state().tree)
    processing::initialise_site_map_data(*tree, std::max(0, c.Combo_coordinates.index()), 0,
                                         geometry::geometry_state().survey_transform);
}

// The refill of a second-line list: "All", then the distinct second lines that go with
// the chosen first line(s); "All" is selected.
void refill_second_line(ListControl& list, const std::string& sql,
                        const std::vector<kestrine::dao::Value>& params) {
  kestrine::dao::layer_state().current_sql = sql;
  auto rs = db::survey_database().database.OpenRecordset(sql, RecordsetType::Dynaset, params);
  list.clear();
  list.add("All");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const kestrine::dao::Value v = rs.Fields(0).value();
    if (!v.is_null()) list.add(v.as_text());
  }
  rs.Close();
  list.select(0);
}

std::string line_choice(const ListControl& list) { return list.index() >= 0 ? list.text() : ""; }

void on_rx_line(int which) {
  DisplayState& s = display_state();
  DisplayControls& c = display_controls();
  if (which == 1) {
    s.selected_rx_line_indices[1] = c.Combo_Rx_line[1].index();
    s.selected_rx_lines[1] = c.Combo_Rx_line[1].index() < 1 ? "" : c.Combo_Rx_line[1].text();
  } else {
    s.selected_rx_line_indices[0] = c.Combo_Rx_line[0].index();
    s.selected_rx_lines[0] = line_choice(c.Combo_Rx_line[0]);
    std::string sql = "SELECT DISTINCT Rx2Line FROM [CurReading] WHERE RxLine = ?";
    std::vector<kestrine::dao::Value> params{kestrine::dao::Value(s.selected_rx_lines[0])};
    if (!s.selected_tx_lines[0].empty()) {
      sql += " AND TxLine = ? AND Tx2Line = ?";
      params.emplace_back(s.selected_tx_lines[0]);
      params.emplace_back(s.selected_tx_lines[1]);
    }
    refill_second_line(c.Combo_Rx_line[1], sql + " ORDER BY Rx2Line;", params);
  }
  if (s.display_updating) return;
  load_display_data();
  refresh(true);
}

void on_tx_line(int which) {
  DisplayState& s = display_state();
  DisplayControls& c = display_controls();
  static bool busy[2] = {false, false};
  if (busy[which]) return;
  busy[which] = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{busy[which]};
  if (which == 1) {
    s.selected_tx_line_indices[1] = c.Combo_Tx_line[1].index();
    s.selected_tx_lines[1] = c.Combo_Tx_line[1].index() < 1 ? "" : c.Combo_Tx_line[1].text();
  } else {
    s.selected_tx_line_indices[0] = c.Combo_Tx_line[0].index();
    s.selected_tx_lines[0] = line_choice(c.Combo_Tx_line[0]);
    busy[1] = true;
    refill_second_line(c.Combo_Tx_line[1],
                       "SELECT DISTINCT Tx2Line FROM [CurReading] WHERE TxLine = ? ORDER BY "
                       "Tx2Line;",
                       {kestrine::dao::Value(s.selected_tx_lines[0])});
    busy[1] = false;
    s.selected_tx_line_indices[1] = 0;
    s.selected_tx_lines[1].clear();
  }
  if (!s.display_updating) load_display_data();
}

void on_array() {
  DisplayState& s = display_state();
  const ListControl& list = display_controls().Combo_array;
  s.display_survey_type = list.index() >= 0 ? static_cast<int32_t>(list.data()) : -1;
  if (!s.display_updating) {
    load_display_data();
    return;
  }
  rebuild_reading_sense_list();
}

void on_data_type() {
  const ListControl& list = display_controls().Combo_data_type;
  display_state().display_data_type = list.index() >= 0 ? static_cast<int32_t>(list.data()) : 1;
  on_array();
}

}  // namespace

void reload_display_selection(bool keep_point_always) {
  DisplayState& s = display_state();
  if (s.display_updating) return;
  const int32_t point = s.current_plot_point, level = s.current_level;
  load_display_data();
  if (keep_point_always || s.display_survey_type == 4) {
    s.current_plot_point = point;
    s.current_level = level;
  }
  update_site_map_data();
  refresh(true);
}

void rebuild_reading_sense_list() {
  DisplayState& s = display_state();
  ListControl& sense = display_controls().Combo_reading_sense;
  std::string remembered = sense.index() >= 0 ? sense.text() : "";
  sense.clear();
  const int32_t type = s.display_survey_type;
  std::string sql;
  if (type == 4) {
    sql = "Select DISTINCT Gain FROM [CurReading] WHERE Gain>0 ORDER BY Gain;";
    if (!number_of(remembered)) remembered.clear();
  } else if (type == 9 || type == 10) {
    sql = "Select DISTINCT Component FROM [CurReading] ORDER BY Component;";
  } else {
    sql = "Select DISTINCT ReadingSense FROM [CurReading] ORDER BY ReadingSense;";
  }
  ListControl& view = display_controls().Combo_view;
  if (view.count() > 1)
    const_cast<ListEntry&>(view.entry(1)).text = type == 10 ? "Spectral" : "Decay";
  kestrine::dao::layer_state().current_sql = sql;
  auto rs = db::survey_database().database.OpenRecordset(sql, RecordsetType::Dynaset);
  if (rs.IsEOF()) return;
  sense.add("All", 0);
  int32_t chosen = remembered == "All" ? 0 : -1;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const kestrine::dao::Value v = rs.Fields(0).value();
    if (v.is_null()) continue;
    if (type == 4) {
      const float gain = v.as_single();
      sense.add(shortest_single_text(gain), gain);
      if (!remembered.empty() && static_cast<float>(*number_of(remembered)) == gain)
        chosen = sense.count() - 1;
    } else if (type == 9 || type == 10) {
      const std::string component = v.as_text();
      const int32_t code = component == "Ex"       ? 1
                           : component == "Ey"     ? 2
                           : component == "Ez"     ? 3
                           : component == "ETotal" ? 4
                                                   : 0;
      sense.add(component, code);
      if (component == remembered) chosen = sense.count() - 1;
    } else {
      const int32_t value = v.as_long();
      sense.add(value > 0 ? " C<P" : value < 0 ? " C>P" : " Overlap", value);
      if (sense.entry(sense.count() - 1).text == remembered) chosen = sense.count() - 1;
    }
  }
  rs.Close();
  sense.select(chosen >= 0 ? chosen : 0);
}

void install_selection_handlers() {
  DisplayState& s = display_state();
  DisplayControls& c = display_controls();
  c.Combo_component.on_click = [&s, &c] {
    s.display_component = c.Combo_component.index();
    s.display_component_text = s.display_component <= 0 ? "" : c.Combo_component.text();
    reload_display_selection();
  };
  c.Combo_file_list.on_click = [&s, &c] {
    const ListControl& list = c.Combo_file_list;
    s.selected_file_index = list.index();
    s.selected_file_id = list.index() <= 0 ? -1 : static_cast<int32_t>(list.data());
    s.selected_file_name = list.index() <= 0 ? "" : list.text();
    reload_display_selection();
  };
  c.Combo_frequency.on_click = [&s, &c] {
    const ListControl& list = c.Combo_frequency;
    s.selected_frequency_index = list.index();
    const auto value = list.index() >= 0 ? number_of(list.text()) : std::nullopt;
    // The exact stored value travels as item data; "All" has none.
    s.selected_frequency = value ? list.data() : 0;
    reload_display_selection(true);
  };
  c.Combo_reading_sense.on_click = [&s, &c] {
    const ListControl& list = c.Combo_reading_sense;
    s.selected_reading_sense = list.index() <= 0 ? -999 : static_cast<int32_t>(list.data());
    reload_display_selection();
  };
  c.Combo_Rx_dipole.on_click = [&s, &c] {
    const ListControl& list = c.Combo_Rx_dipole;
    s.selected_rx_dipole_index = list.index();
    // The item data holds the exact length; the "0.0" text may stand for several.
    s.selected_rx_dipole = list.index() <= 0 ? 0 : list.data();
    reload_display_selection();
  };
  c.Combo_time_windows.on_click = [&s, &c] {
    const ListControl& list = c.Combo_time_windows;
    s.selected_time_windows_index = list.index();
    s.selected_time_windows = list.index() >= 0 ? static_cast<int32_t>(list.data()) : 0;
    reload_display_selection();
  };
  c.Combo_Rx_line[0].on_click = [] { on_rx_line(0); };
  c.Combo_Rx_line[1].on_click = [] { on_rx_line(1); };
  c.Combo_Tx_line[0].on_click = [] { on_tx_line(0); };
  c.Combo_Tx_line[1].on_click = [] { on_tx_line(1); };
  c.Combo_array.on_click = on_array;
  c.Combo_data_type.on_click = on_data_type;
  c.Combo_view.on_click = [&s, &c] {
    if (s.display_updating) return;
    const int32_t view = c.Combo_view.index();
    c.Frame_plan_display_visible = view == 0;
    c.Frame_data_display_visible = view == 2;
    c.Splitter_plot_display_visible = view == 1;
    if (view == 0) processing::processing_state().site_map.site_map_drawn = 0;
    if (view != 0) s.decay_graph_valid = false;
    s.display_view = view;
    refresh(s.restoring_selections);
  };
  c.Combo_coordinates.on_click = [&s, &c] {
    const int32_t index = c.Combo_coordinates.index();
    if (index < 0 || s.display_updating) return;
    processing::processing_state().site_map.data.is_valid = 0;
    if (const processing::NodeTree* tree = node_display_state().tree)
      processing::initialise_site_map_data(*tree, index, 0,
                                           geometry::geometry_state().survey_transform);
    s.display_coordinates = index;
    refresh(false);
  };
}

}  // namespace orvex::display
