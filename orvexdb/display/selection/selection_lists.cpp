#include "display/selection/selection_lists.h"

#include "db/readings/current_reading_dataset.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "dbmaint/survey/node_plot_points.h"
#include "display/readings/display_load.h"
#include "display/readings/display_query.h"
#include "display/selection/distinct_column_values.h"
#include "display/node/node_display_state.h"
#include "display/quiet_trace.h"
#include "display/selection/saved_selections.h"
#include "display/updating_scope.h"
#include "processing/stage_timing.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "dao/layer_state.h"
#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "debuglog/profiling_timers.h"
#include "errors/error_report.h"

#include <cmath>
#include <optional>

namespace orvex::display {

namespace {

using kestrine::dao::RecordsetType;
using kestrine::dao::Value;

// One timed stage: its profiling slot runs for the stage, then window messages run.
class Stage {
 public:
  explicit Stage(int32_t slot) : slot_(slot) { kestrine::debuglog::start_timer(slot_); }
  ~Stage() {
    kestrine::debuglog::stop_timer(slot_);
    kestrine::debuglog::convert_timers(slot_);
    std::string finished, current;
    processing::update_stage_timing(0, finished, current, "");
  }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

 private:
  int32_t slot_;
};

// Tenths as whole numbers, so binary fractions cannot merge two distinct tenths. A
// pseudodepth whose tenths no 64-bit number holds (a position of 1e19 in a survey, inf,
// NaN) has none: it names no level the display could select.
std::optional<int64_t> whole_tenths(double value) {
  const double tenths = util::round_half_even(value * 10);
  if (!(tenths >= -9223372036854775808.0 && tenths < 9223372036854775808.0)) return std::nullopt;
  return static_cast<int64_t>(tenths);
}

void fill_data_types(ListControl& list, DistinctColumnValues& copy) {
  Stage stage(6);
  const std::vector<Value> types = copy.values("DataType");
  if (types.empty()) view::view_state().display_data_type = db::code(db::DataType::TimeDomain);
  for (const Value& v : types) {
    const int32_t type = v.as_long();
    list.add(type == 2 ? "CR" : "Time Domain", type);
  }
}

void fill_frequencies(ListControl& list, DistinctColumnValues& copy) {
  Stage stage(7);
  const std::vector<Value> frequencies = copy.values("TxFreq");
  if (frequencies.empty()) return;
  if (frequencies.size() > 1) list.add("All", 0);
  for (const Value& v : frequencies) {
    if (v.is_null()) continue;
    const float frequency = v.as_single();
    list.add(shortest_single_text(frequency), frequency);
  }
}

bool build_plot_points(int32_t node_id, int32_t& status) {
  Stage stage(8);
  view::ViewState& s = view::view_state();
  std::vector<double> points;
  dbmaint::get_node_plot_points(node_id, s.plot_point_count, points, status);
  s.display_plot_points.assign(1, 0.0);
  s.display_plot_points.insert(s.display_plot_points.end(), points.begin(),
                               points.begin() + std::max(0, s.plot_point_count));
  if (status < 0 || s.plot_point_count == 0) return false;
  NodeDisplayState& n = node_display_state();
  n.inversion_misfit.assign(static_cast<size_t>(s.plot_point_count) + 1, 0.0f);
  n.inversion_station_values.assign(static_cast<size_t>(s.plot_point_count) + 1, {});
  return true;
}

bool build_levels(DistinctColumnValues& copy) {
  Stage stage(9);
  view::ViewState& s = view::view_state();
  std::vector<double> depths;
  for (const Value& v : copy.values("PseudoDepth")) depths.push_back(v.as_double());
  s.display_levels = distinct_levels(depths);
  s.level_count = static_cast<int32_t>(s.display_levels.size()) - 1;
  return s.level_count > 0;
}

bool fill_array_types(ListControl& list, DistinctColumnValues& copy) {
  Stage stage(0);
  const std::vector<Value> types = copy.values("SurveyType");
  if (types.empty()) {
    view::view_state().display_survey_type = -1;
    return false;
  }
  for (const Value& v : types) {
    const int32_t type = v.as_long();
    list.add(array_type_name(type), type);
  }
  return true;
}

bool fill_lines(std::array<ListControl, 2>& lists, DistinctColumnValues& copy, const char* column,
                int32_t slot) {
  Stage stage(slot);
  const std::vector<Value> lines = copy.values(column);
  if (lines.empty()) return false;
  for (const Value& v : lines) lists[0].add(v.is_null() ? "" : v.as_text());
  lists[1].add("All");
  return true;
}

void fill_dipoles(ListControl& list, DistinctColumnValues& copy) {
  Stage stage(3);
  NodeDisplayState& n = node_display_state();
  list.clear();
  list.add("All Dipoles");
  for (const Value& v : copy.values("RxDipole", true)) {
    // The text shows the length as stored (0.75, not 0.8); the item data keeps the stored
    // value itself, so lengths that differ below the shown digits select their own readings.
    const double dipole = v.as_single();
    list.add(util::format_pattern(dipole, util::kStoredPosition), dipole);
  }
  n.rx_dipole_count = list.count() - 1;
  n.rx_dipole_values.assign(static_cast<size_t>(n.rx_dipole_count) + 1, 0.0);
  for (int32_t i = 1; i <= n.rx_dipole_count; ++i)
    n.rx_dipole_values[static_cast<size_t>(i)] =
        kestrine::dao::parse_number(list.entry(i).text).value_or(0.0);
}

void fill_components(ListControl& list, DistinctColumnValues& copy) {
  list.clear();
  view::view_state().display_component = -1;
  const std::vector<Value> components = copy.values("Component");
  list.clear();
  list.add("All Components");
  for (const Value& v : components)
    if (!v.is_null() && !v.as_text().empty()) list.add(v.as_text());
  list.select(0);
}

void fill_time_windows(ListControl& list, DistinctColumnValues& copy) {
  Stage stage(4);
  list.clear();
  list.add("All Time Windows", 0);
  for (const Value& v : copy.values("TimeWindows")) {
    if (v.is_null()) continue;
    auto set = db::survey_database().database.OpenRecordset(
        "SELECT ID, Name FROM [Output Time Windows] WHERE ID = ?", RecordsetType::Snapshot,
        {Value(v.as_long())});
    if (set.IsEOF()) continue;
    const int32_t id = set.Fields("ID").value().as_long();
    const Value name = set.Fields("Name").value();
    list.add(std::to_string(id) + ": " + (name.is_null() ? "" : name.as_text()), id);
  }
  list.select(0);
}

void fill_files(ListControl& list, DistinctColumnValues& copy) {
  Stage stage(5);
  NodeDisplayState& n = node_display_state();
  list.clear();
  list.add("All Files", 0);
  n.file_list_count = 0;
  for (const Value& v : copy.values("SurveyFileID")) {
    if (v.is_null()) continue;
    auto file = db::survey_database().database.OpenRecordset(
        "SELECT ID, SurveyFile FROM [Survey Data Files] WHERE ID = ?", RecordsetType::Snapshot,
        {Value(v.as_long())});
    // A reading whose file row is gone is still shown under "All Files".
    if (file.IsEOF()) continue;
    const Value name = file.Fields("SurveyFile").value();
    list.add(name.is_null() ? "" : name.as_text(), file.Fields("ID").value().as_long());
    ++n.file_list_count;
  }
}

void select_first_if_any(ListControl& list) {
  if (list.count() > 0) list.select(0);
}

void fill_window_count_and_select(bool caller_refreshes, DistinctColumnValues& copy) {
  Stage stage(10);
  view::ViewState& s = view::view_state();
  DisplayControls& c = display_controls();
  const Value most = copy.maximum("NumSamples");
  s.max_window_count = most.is_null() ? 0 : most.as_long();
  c.Combo_array.select(0);
  c.Combo_data_type.select(0);
  if (caller_refreshes) {
    c.Combo_array.select(0);
    select_first_if_any(c.Combo_frequency);
    select_first_if_any(c.Combo_reading_sense);
    for (ListControl* list :
         {&c.Combo_Rx_line[0], &c.Combo_Rx_line[1], &c.Combo_Tx_line[0], &c.Combo_Tx_line[1],
          &c.Combo_Rx_dipole, &c.Combo_component, &c.Combo_file_list})
      list->select(0);
  } else {
    restore_current_display_selections();
  }
}

// The stages up to the display-data load; false when one of them ends the procedure.
bool fill_lists(bool caller_refreshes, int32_t& status) {
  DisplayControls& c = display_controls();
  // Every list's values from one pass over the copy, its handlers' too.
  ListValuesPass pass;
  DistinctColumnValues& copy = *ListValuesPass::current();
  fill_data_types(c.Combo_data_type, copy);
  fill_frequencies(c.Combo_frequency, copy);
  if (!build_plot_points(db::current_reading_dataset().node_id, status)) return false;
  if (!build_levels(copy)) return false;
  if (!fill_array_types(c.Combo_array, copy)) return false;
  if (!fill_lines(c.Combo_Rx_line, copy, "RxLine", 1)) return false;
  if (!fill_lines(c.Combo_Tx_line, copy, "TxLine", 2)) return false;
  fill_dipoles(c.Combo_Rx_dipole, copy);
  fill_components(c.Combo_component, copy);
  fill_time_windows(c.Combo_time_windows, copy);
  fill_files(c.Combo_file_list, copy);
  fill_window_count_and_select(caller_refreshes, copy);
  return true;
}

}  // namespace

ListValuesPass::ListValuesPass() { ++node_display_state().list_pass_depth; }

ListValuesPass::~ListValuesPass() {
  NodeDisplayState& n = node_display_state();
  if (--n.list_pass_depth <= 0) {
    n.list_pass_depth = 0;
    n.list_pass.reset();
  }
}

DistinctColumnValues* ListValuesPass::current() {
  NodeDisplayState& n = node_display_state();
  if (n.list_pass_depth <= 0) return nullptr;
  // A pass that outlives the copy it read (the node's copy made again) is read afresh.
  if (n.list_pass && n.list_pass_copy != db::working_copy_generation()) n.list_pass.reset();
  if (!n.list_pass) {
    n.list_pass_copy = db::working_copy_generation();
    n.list_pass = std::make_shared<DistinctColumnValues>(
        db::survey_database().database, "CurReading",
        std::vector<std::string>{"DataType", "TxFreq", "PseudoDepth", "SurveyType", "RxLine",
                                 "Rx2Line", "TxLine", "Tx2Line", "RxDipole", "Component",
                                 "ReadingSense", "TimeWindows", "SurveyFileID", "NumSamples"});
  }
  return n.list_pass.get();
}

const char* array_type_name(int32_t survey_type) {
  switch (db::as_survey_type(survey_type)) {
    case db::SurveyType::PoleDipole:
      return "Pole-Dipole";
    case db::SurveyType::GradientArray:
      return "Gradient Array";
    case db::SurveyType::Tem:
      return "TEM";
    case db::SurveyType::PolePole:
      return "Pole-Pole";
    case db::SurveyType::Mmr:
      return "MMR";
    case db::SurveyType::DownholePolePole:
      return "Downhole Pole-Pole";
    case db::SurveyType::DipolePole:
      return "Dipole-Pole";
    case db::SurveyType::Rip:
      return "RIP";
    case db::SurveyType::Csem:
      return "CSEM";
    case db::SurveyType::Schlumberger:
      return "Schlumberger";
    default:
      return "Dipole-Dipole";
  }
}

std::vector<double> distinct_levels(const std::vector<double>& pseudodepths) {
  std::vector<double> levels{0.0};
  for (double depth : pseudodepths) {
    const std::optional<int64_t> tenths = whole_tenths(depth);
    if (!tenths) continue;
    if (levels.size() > 1 && whole_tenths(levels.back()) == tenths) continue;
    levels.push_back(static_cast<double>(*tenths) / 10);
  }
  return levels;
}

void load_form_arrays_from_currently_selected_node(bool caller_refreshes, int32_t& status,
                                                   const DisplayRedraw& redraw) {
  static constexpr const char* kName = "load_form_arrays_from_currently_selected_node";
  QuietTrace trace(kName);
  kestrine::debuglog::reset_timers();
  UpdatingScope updating;
  try {
    if (!fill_lists(caller_refreshes, status)) return;
    if (kestrine::debuglog::debug_log_state().debug_level > 0) {
      const auto& depth = kestrine::debuglog::debug_log_state().trace_depth;
      kestrine::debuglog::write_debug_log(
          0, std::string(static_cast<size_t>(std::max(0, depth)), '.') + "exit " + kName + " " +
                 util::format_pattern(kestrine::debuglog::timer_total(0) * 1000, "0"));
    }
    Stage stage(11);
    load_display_data(redraw);
    // The load moved the point to the first cell; a restored selection keeps its point.
    if (!caller_refreshes) restore_saved_point();
  } catch (const std::exception& error) {
    kestrine::errors::show_error("There was an error displaying node data: ", error);
  }
}

}  // namespace orvex::display
