#include "display/selection/selection_handlers.h"

#include "display/selection/distinct_column_values.h"
#include "display/selection/selection_lists.h"

#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "display/display_refresh.h"
#include "display/readings/display_load.h"
#include "display/readings/display_query.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/updating_scope.h"
#include "geometry/geometry_state.h"
#include "processing/display_reset.h"
#include "processing/nodes/working_copy.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_data.h"
#include "view/view_state.h"

#include "base/scoped_flag.h"
#include "dao/dao.h"
#include "dao/layer_state.h"

#include <charconv>
#include <memory>

namespace orvex::display {

namespace {

using kestrine::dao::RecordsetType;

std::optional<double> number_of(const std::string& text) {
  return kestrine::dao::parse_number(text);
}

void update_site_map_data() {
  DisplayControls& c = display_controls();
  if (c.Combo_coordinates.index() < 0 && c.Combo_coordinates.count() > 0) {
    UpdatingScope updating;
    c.Combo_coordinates.select(0);
    view::view_state().display_coordinates = 0;
  }
  if (const processing::NodeTree* tree = node_display_state().tree)
    processing::initialise_site_map_data(*tree, std::max(0, c.Combo_coordinates.index()), 0,
                                         geometry::geometry_state().survey_transform);
}

// The refill of a second-line list: "All", then the distinct second lines that go with
// the chosen first line(s); "All" is selected.
using Conditions = std::vector<DistinctColumnValues::TextEquals>;

// The values a query of one column of the working copy reads, from the list pass in force
// where it holds them.
std::vector<kestrine::dao::Value> copy_values(const std::string& sql,
                                              const std::vector<kestrine::dao::Value>& params,
                                              std::string_view column,
                                              const Conditions& conditions) {
  kestrine::dao::layer_state().current_sql = sql;
  if (DistinctColumnValues* pass = ListValuesPass::current())
    if (auto values = pass->values_where(column, conditions)) return std::move(*values);
  processing::ensure_current_reading_table();
  auto rs = db::survey_database().database.OpenRecordset(sql, RecordsetType::Dynaset, params);
  std::vector<kestrine::dao::Value> values;
  for (; !rs.IsEOF(); rs.MoveNext()) values.push_back(rs.Fields(0).value());
  return values;
}

void refill_second_line(ListControl& list, const std::vector<kestrine::dao::Value>& lines) {
  list.clear();
  list.add("All");
  for (const kestrine::dao::Value& v : lines)
    if (!v.is_null()) list.add(v.as_text());
  list.select(0);
}

std::string line_choice(const ListControl& list) { return list.index() >= 0 ? list.text() : ""; }

// A second line list with more than "All" and one line stands beside the first list;
// otherwise it is hidden and the first list takes the width of the array list.
void lay_out_line_lists(std::array<ListControl, 2>& lists, std::array<int32_t, 2>& widths,
                        std::array<int32_t, 2>& lefts, bool& second_visible) {
  const DisplayControls& c = display_controls();
  second_visible = lists[1].count() > 2;
  if (second_visible) {
    widths = {c.Combo_data_type_width, c.Combo_data_type_width};
    lefts[1] = c.Combo_frequency_left;
  } else {
    widths[0] = c.Combo_array_width;
  }
}

constexpr const char* kSenseTip =
    "Select whether you want to display only data with C<P, C>P or all data";
constexpr const char* kComponentTip = "Select which component you wish to display";

// Captions and controls of the sense list, the recalculation menu and the EM displays.
void show_controls_for_survey_type() {
  view::ViewState& s = view::view_state();
  DisplayControls& c = display_controls();
  const int32_t type = s.display_survey_type;
  const bool components = type == db::SurveyType::Rip || type == db::SurveyType::Csem;
  c.Label_reading_sense = type == db::SurveyType::Tem ? "Gain" : components ? "Comp" : "Sense";
  c.Combo_reading_sense_tooltip = components ? kComponentTip : kSenseTip;
  const bool tem = type == db::SurveyType::Tem;
  c.menu_recalc_data[0] = tem ? "Averages" : "Resistivity (Local coords)";
  c.Check_hide_merge_visible = c.Check_inverted_visible = tem;
  c.Label_SD = tem ? "Mag" : " Vp";
  if (tem) return;
  c.resistivity_graphs_visible = true;
  c.em_inversion_controls_visible = false;
  if (s.em_inversion_config_open)
    if (processing::DatabaseForm* form = processing::processing_state().database_form)
      form->unload_em_inversion_config();
}

void on_rx_line(int which, const DisplayRedraw& redraw) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  DisplayControls& c = display_controls();
  if (which == 1) {
    v.selected_rx_line_indices[1] = c.Combo_Rx_line[1].index();
    v.selected_rx_lines[1] = c.Combo_Rx_line[1].index() < 1 ? "" : c.Combo_Rx_line[1].text();
  } else {
    v.selected_rx_line_indices[0] = c.Combo_Rx_line[0].index();
    v.selected_rx_lines[0] = line_choice(c.Combo_Rx_line[0]);
    std::string sql = "SELECT DISTINCT Rx2Line FROM [CurReading] WHERE RxLine = ?";
    std::vector<kestrine::dao::Value> params{kestrine::dao::Value(v.selected_rx_lines[0])};
    Conditions conditions{{"RxLine", v.selected_rx_lines[0]}};
    // Each chosen Tx line narrows the list; "All" (empty) adds no condition.
    if (!v.selected_tx_lines[0].empty()) {
      sql += " AND TxLine = ?";
      params.emplace_back(v.selected_tx_lines[0]);
      conditions.push_back({"TxLine", v.selected_tx_lines[0]});
    }
    if (!v.selected_tx_lines[1].empty()) {
      sql += " AND Tx2Line = ?";
      params.emplace_back(v.selected_tx_lines[1]);
      conditions.push_back({"Tx2Line", v.selected_tx_lines[1]});
    }
    refill_second_line(c.Combo_Rx_line[1],
                       copy_values(sql + " ORDER BY Rx2Line;", params, "Rx2Line", conditions));
    lay_out_line_lists(c.Combo_Rx_line, c.Combo_Rx_line_width, c.Combo_Rx_line_left,
                       c.Combo_Rx_line_1_visible);
  }
  if (s.display_updating) return;
  load_display_data(redraw);
  redraw.refresh_database_display(true);
}

void on_tx_line(int which, const DisplayRedraw& redraw) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  DisplayControls& c = display_controls();
  static bool busy[2] = {false, false};
  if (busy[which]) return;
  const kestrine::base::ScopedFlag release(busy[which]);
  if (which == 1) {
    v.selected_tx_line_indices[1] = c.Combo_Tx_line[1].index();
    v.selected_tx_lines[1] = c.Combo_Tx_line[1].index() < 1 ? "" : c.Combo_Tx_line[1].text();
  } else {
    v.selected_tx_line_indices[0] = c.Combo_Tx_line[0].index();
    v.selected_tx_lines[0] = line_choice(c.Combo_Tx_line[0]);
    busy[1] = true;
    refill_second_line(c.Combo_Tx_line[1],
                       copy_values("SELECT DISTINCT Tx2Line FROM [CurReading] WHERE TxLine = ? "
                                   "ORDER BY Tx2Line;",
                                   {kestrine::dao::Value(v.selected_tx_lines[0])}, "Tx2Line",
                                   {{"TxLine", v.selected_tx_lines[0]}}));
    busy[1] = false;
    v.selected_tx_line_indices[1] = 0;
    v.selected_tx_lines[1].clear();
    lay_out_line_lists(c.Combo_Tx_line, c.Combo_Tx_line_width, c.Combo_Tx_line_left,
                       c.Combo_Tx_line_1_visible);
  }
  if (!s.display_updating) load_display_data(redraw);
}

void on_array(const DisplayRedraw& redraw) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  const ListControl& list = display_controls().Combo_array;
  v.display_survey_type = list.index() >= 0 ? static_cast<int32_t>(list.data()) : -1;
  if (!s.display_updating) {
    load_display_data(redraw);
    return;
  }
  rebuild_reading_sense_list();
  show_controls_for_survey_type();
}

void on_data_type(const DisplayRedraw& redraw) {
  view::ViewState& s = view::view_state();
  DisplayControls& c = display_controls();
  const ListControl& list = c.Combo_data_type;
  s.display_data_type =
      list.index() >= 0 ? static_cast<int32_t>(list.data()) : db::code(db::DataType::TimeDomain);
  const bool frequency = s.display_data_type == db::DataType::FrequencyDomain;
  c.Combo_cr_plot_visible = frequency;
  if (frequency) {
    if (c.Combo_cr_plot.index() < 0 && c.Combo_cr_plot.count() > 0) {
      UpdatingScope updating;
      c.Combo_cr_plot.select(0);
    }
    s.cr_plot_mode = std::max(0, c.Combo_cr_plot.index());
  }
  const char* mx = frequency ? "Phz" : "Mx";
  c.Label_Mx[0] = mx;
  c.Label_Mx[2] = frequency ? "Phz Error" : "Mx Target Error";
  c.Label_Mx[3] = std::string(mx) + " Model";
  c.Label_Mx[4] = std::string(mx) + " Obs";
  c.menu_recalc_data[2] = mx;
  c.menu_threshold_value[1] = frequency ? "Mag < threshold" : "Vp < threshold";
  c.menu_threshold_value[2] = frequency ? "Abs(Mag) < threshold" : "Abs(Vp) < threshold";
  c.menu_threshold_value[8] = frequency ? "Phz <= 0" : "Mx <= 0";
  on_array(redraw);
}

}  // namespace

void reload_display_selection(bool keep_point_always, const DisplayRedraw& redraw) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  if (s.display_updating) return;
  const int32_t point = v.current_plot_point, level = v.current_level;
  load_display_data(redraw);
  if (keep_point_always || v.display_survey_type == db::SurveyType::Tem) {
    v.current_plot_point = point;
    v.current_level = level;
  }
  update_site_map_data();
  redraw.refresh_database_display(true);
}

void rebuild_reading_sense_list() {
  view::ViewState& s = view::view_state();
  ListControl& sense = display_controls().Combo_reading_sense;
  std::string remembered = sense.index() >= 0 ? sense.text() : "";
  sense.clear();
  const int32_t type = s.display_survey_type;
  std::string sql, column;
  if (type == db::SurveyType::Tem) {
    // Gains are not in the list pass: they may differ from reading to reading.
    sql = "Select DISTINCT Gain FROM [CurReading] WHERE Gain>0 ORDER BY Gain;";
    if (!number_of(remembered)) remembered.clear();
  } else if (type == db::SurveyType::Rip || type == db::SurveyType::Csem) {
    sql = "Select DISTINCT Component FROM [CurReading] ORDER BY Component;";
    column = "Component";
  } else {
    sql = "Select DISTINCT ReadingSense FROM [CurReading] ORDER BY ReadingSense;";
    column = "ReadingSense";
  }
  ListControl& view = display_controls().Combo_view;
  if (view.count() > 1)
    const_cast<ListEntry&>(view.entry(1)).text =
        type == db::SurveyType::Csem ? "Spectral" : "Decay";
  const std::vector<kestrine::dao::Value> values = copy_values(sql, {}, column, {});
  if (values.empty()) return;
  sense.add("All", 0);
  int32_t chosen = remembered == "All" ? 0 : -1;
  for (const kestrine::dao::Value& v : values) {
    if (v.is_null()) continue;
    if (type == db::SurveyType::Tem) {
      const float gain = v.as_single();
      sense.add(shortest_single_text(gain), gain);
      if (!remembered.empty() && static_cast<float>(*number_of(remembered)) == gain)
        chosen = sense.count() - 1;
    } else if (type == db::SurveyType::Rip || type == db::SurveyType::Csem) {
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
  sense.select(chosen >= 0 ? chosen : 0);
}

void set_selection_handlers(DisplayControls& c, const DisplayRedraw& redraw) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  // One copy of the redraw, shared by the handlers.
  const auto r = std::make_shared<const DisplayRedraw>(redraw);
  c.Combo_component.on_click = [&v, &c, r] {
    v.display_component = c.Combo_component.index();
    v.display_component_text = v.display_component <= 0 ? "" : c.Combo_component.text();
    reload_display_selection(false, *r);
  };
  c.Combo_file_list.on_click = [&v, &c, r] {
    const ListControl& list = c.Combo_file_list;
    v.selected_file_index = list.index();
    v.selected_file_id = list.index() <= 0 ? -1 : static_cast<int32_t>(list.data());
    v.selected_file_name = list.index() <= 0 ? "" : list.text();
    reload_display_selection(false, *r);
  };
  c.Combo_frequency.on_click = [&v, &c, r] {
    const ListControl& list = c.Combo_frequency;
    v.selected_frequency_index = list.index();
    const auto value = list.index() >= 0 ? number_of(list.text()) : std::nullopt;
    // The exact stored value travels as item data; "All" has none.
    v.selected_frequency = value ? list.data() : 0;
    reload_display_selection(true, *r);
  };
  c.Combo_reading_sense.on_click = [&v, &c, r] {
    const ListControl& list = c.Combo_reading_sense;
    v.selected_reading_sense = list.index() <= 0 ? -999 : static_cast<int32_t>(list.data());
    reload_display_selection(false, *r);
  };
  c.Combo_Rx_dipole.on_click = [&v, &c, r] {
    const ListControl& list = c.Combo_Rx_dipole;
    v.selected_rx_dipole_index = list.index();
    // The item data holds the exact length, to the last bit the text does not show.
    v.selected_rx_dipole = list.index() <= 0 ? 0 : list.data();
    reload_display_selection(false, *r);
  };
  c.Combo_time_windows.on_click = [&v, &c, r] {
    const ListControl& list = c.Combo_time_windows;
    v.selected_time_windows_index = list.index();
    v.selected_time_windows = list.index() >= 0 ? static_cast<int32_t>(list.data()) : 0;
    reload_display_selection(false, *r);
  };
  c.Combo_Rx_line[0].on_click = [r] { on_rx_line(0, *r); };
  c.Combo_Rx_line[1].on_click = [r] { on_rx_line(1, *r); };
  c.Combo_Tx_line[0].on_click = [r] { on_tx_line(0, *r); };
  c.Combo_Tx_line[1].on_click = [r] { on_tx_line(1, *r); };
  c.Combo_array.on_click = [r] { on_array(*r); };
  c.Combo_data_type.on_click = [r] { on_data_type(*r); };
  c.Combo_view.on_click = [&s, &c, r] {
    if (s.display_updating) return;
    apply_view(c.Combo_view.index());
    r->refresh_database_display(s.restoring_selections);
  };
  c.Combo_cr_plot.on_click = [&v, &c, r] {
    if (c.Combo_cr_plot.index() == v.cr_plot_mode) return;
    v.cr_plot_mode = c.Combo_cr_plot.index();
    v.decay_graph_valid = false;
    r->refresh_database_display(false);
  };
  c.Combo_display_diagonal.on_click = [&v, &c, r] {
    if (c.Combo_display_diagonal.index() == v.diagonal_highlight_mode) return;
    v.diagonal_highlight_mode = c.Combo_display_diagonal.index();
    r->refresh_database_display(false);
  };
  c.Combo_coordinates.on_click = [&s, &v, &c, r] {
    const int32_t index = c.Combo_coordinates.index();
    if (index < 0 || s.display_updating) return;
    processing::processing_state().site_map.data.is_valid = 0;
    if (const processing::NodeTree* tree = node_display_state().tree)
      processing::initialise_site_map_data(*tree, index, 0,
                                           geometry::geometry_state().survey_transform);
    v.display_coordinates = index;
    r->refresh_database_display(false);
  };
}

void apply_view(int32_t view) {
  DisplayControls& c = display_controls();
  c.Frame_plan_display_visible = view == 0;
  c.Frame_data_display_visible = view == 2;
  c.Splitter_plot_display_visible = view == 1;
  if (view == 0) processing::processing_state().site_map.site_map_drawn = 0;
  if (view != 0) view::view_state().decay_graph_valid = false;
  view::view_state().display_view = view;
}

void set_display_coordinates(int32_t index) {
  view::ViewState& s = view::view_state();
  if (index != s.display_coordinates) {
    processing::processing_state().site_map.data.is_valid = 0;
    if (const processing::NodeTree* tree = node_display_state().tree)
      processing::initialise_site_map_data(*tree, index, 0,
                                           geometry::geometry_state().survey_transform);
  }
  s.display_coordinates = index;
}

void display_value_clicked() {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  DisplayControls& c = display_controls();
  if (s.active_panel_index >= 0 && s.active_panel_index < s.panel_count &&
      s.active_panel_index < static_cast<int32_t>(c.panels.size())) {
    PanelApi& active = *c.panels[static_cast<size_t>(s.active_panel_index)];
    v.display_colour_section = active.colour_section();
    active.get_display_index_and_range(v.display_colour_index, v.display_range_min,
                                       v.display_range_max);
  }
  processing::processing_state().site_map.site_map_drawn = 0;
  refresh_database_display(false);
}

void hide_plotpoints_clicked() {
  view::view_state().hide_plot_points = display_controls().Check_hide_plotpoints ? 1 : 0;
  processing::processing_state().site_map.site_map_drawn = 0;
  refresh_database_display(false);
}

void show_elev_clicked() {
  if (display_state().display_updating) return;
  processing::processing_state().site_map.site_map_drawn = 0;
  refresh_database_display(false);
}

void show_links_clicked() {
  processing::processing_state().site_map.site_map_drawn = 0;
  refresh_database_display(false);
}

void show_list_clicked() {
  DisplayControls& c = display_controls();
  const bool show_files = c.Command_show_list == "Show File List";
  c.Command_show_list = show_files ? "Show Line List" : "Show File List";
  c.Command_show_list_tooltip =
      show_files ? "Click on the button to show the normal data selection options"
                 : "Click on the button to show the list of files for the currently displayed data";
  c.Frame_select_data_visible = !show_files;
}

void display_stats_clicked() {
  if (auto& show = node_display_state().services.show_line_stats) show();
}

}  // namespace orvex::display
