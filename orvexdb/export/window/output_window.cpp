#include "export/window/output_window.h"

#include "base/number_format.h"
#include "base/numbers.h"
#include "base/text.h"
#include "dbmaint/survey/survey_tree_load.h"
#include "db/readings/survey_types.h"
#include "db/survey_recordsets.h"
#include "export/output_window_state.h"
#include "export/export_chargeability.h"
#include "export/output_writer_table.h"
#include "export/window/output_entries.h"
#include "import/em_averaging/em_average_upkeep.h"
#include "paths/path_names.h"
#include "processing/window_sets/window_rows.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_data.h"
#include "prompt/prompt.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"
#include "view/control_event_guard.h"
#include "view/view_state.h"
#include "util/runtime/program_preferences.h"

#include <algorithm>
#include <array>
#include <optional>
#include <exception>
#include <filesystem>
#include <system_error>
#include <string_view>
#include <tuple>

namespace orvex::output {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

constexpr std::string_view kNoData = "There is no data in the database to output";
constexpr std::string_view kNoValue = "<no value>";

// The array names of the window's list, by survey type code 1 to 11.
constexpr std::array<std::string_view, 11> kArrayNames = {
    "Dipole-Dipole", "Pole-Dipole", "Gradient Array",     "TEM",
    "Pole-Pole",     "MMR",         "Downhole Pole-Pole", "Dipole-Pole",
    "RIP",           "CSEM",        "Schlumberger"};

kestrine::dao::Database& survey_db() { return db::survey_database().database; }

std::string text_of(const Value& v) { return v.is_null() ? std::string() : v.as_text(); }

// "0.0" with a final ".0" dropped: 50 shows "50", 12.5 stays "12.5".
std::string dipole_text(float value) {
  std::string text = kestrine::base::fixed_text(value, 1);
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text;
}

// The program-wide [Output Time Windows] recordset, opened when it is not.
Recordset& window_sets_recordset() {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.time_windows.open)
    db::open_table_recordset(survey, survey.time_windows, "SELECT * FROM [Output Time Windows]");
  return survey.time_windows.rs;
}

// The name of the stored set with that ID; none when no row has it.
std::optional<std::string> window_set_name(int32_t id) {
  Recordset& sets = window_sets_recordset();
  sets.FindFirst("ID = ?", {Value(id)});
  if (sets.NoMatch()) return std::nullopt;
  return text_of(sets.Fields("Name").value());
}

// The values of the first column of every row of a query.
std::vector<Value> first_column(std::string_view sql) {
  std::vector<Value> values;
  for (Recordset rs = survey_db().OpenRecordset(sql); !rs.IsEOF(); rs.MoveNext())
    values.push_back(rs.Fields(0).value());
  return values;
}

// The distinct window-set IDs the readings refer to, lowest first; Null skipped.
std::vector<int32_t> used_window_set_ids() {
  std::vector<int32_t> ids;
  for (const Value& v :
       first_column("SELECT DISTINCT TimeWindows FROM [Readings Data Table] ORDER BY TimeWindows;"))
    if (!v.is_null()) ids.push_back(v.as_long());
  return ids;
}

std::string ubc2d_setting(std::string_view key) {
  return kestrine::settings::GetSetting(kestrine::settings::settings_choice().settings_use_vba,
                                        "Vantorel", "DAVO2Z", key, kNoValue);
}

// A stored number, read with "." as the decimal point whatever the user's locale.
std::optional<double> stored_number(std::string_view text) {
  return kestrine::base::parse_free_form_real(kestrine::base::trim_blanks(text));
}

// A stored model value: "NULL" for a negative number, else the stored text.
std::string model_text(std::string_view stored) {
  const std::optional<double> v = stored_number(stored);
  if (v && *v < 0) return "NULL";
  return std::string(stored);
}

bool is_folder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

// The survey's folder, ending in "/"; for a survey named by a relative path the current
// folder, which its open made the survey's own.
std::string survey_folder(const std::string& survey_path) {
  std::error_code ec;
  std::string folder = std::filesystem::path(survey_path).is_absolute()
                           ? kestrine::paths::folder_of_path(survey_path)
                           : std::filesystem::current_path(ec).string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string starting_output_folder(const std::string& survey_path) {
  const OutputWindowState& state = output_window_state();
  if (state.chosen_for_survey == survey_path && is_folder(state.chosen_output_folder))
    return state.chosen_output_folder;
  return survey_folder(survey_path);
}

void OutputWindow::choose_output_folder(const std::string& folder) {
  controls.output_folder = folder;
  OutputWindowState& state = output_window_state();
  state.chosen_output_folder = folder;
  state.chosen_for_survey = db::survey_database().path;
}

int32_t root_of_folder(const std::vector<std::string>& roots, const std::string& folder) {
  int32_t best = -1;
  size_t best_length = 0;
  for (size_t i = 0; i < roots.size(); ++i) {
    std::string root = roots[i];
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    const bool holds =
        folder == root ||
        (folder.compare(0, root.size(), root) == 0 &&
         (root.back() == '/' || (folder.size() > root.size() && folder[root.size()] == '/')));
    if (holds && (best < 0 || root.size() > best_length)) {
      best = static_cast<int32_t>(i);
      best_length = root.size();
    }
  }
  return best;
}

std::string ListControl::text() const {
  if (index < 0 || index >= static_cast<int32_t>(items.size())) return {};
  return items[static_cast<size_t>(index)].text;
}

std::vector<std::string> ListControl::texts() const {
  std::vector<std::string> out;
  for (const ListItem& item : items) out.push_back(item.text);
  return out;
}

namespace {

OutputWindow* the_open_window = nullptr;

}  // namespace

OutputWindow* open_output_window() { return the_open_window; }

OutputWindow::~OutputWindow() {
  if (the_open_window == this) the_open_window = nullptr;
}

OutputWindow::OutputWindow(OutputWindowServices services) : services_(std::move(services)) {
  the_open_window = this;
  for (const FormatListItem& item : output_format_list(services_.writers))
    controls.command.output_format.add(item.text, code_number(item.code));
  if (!services_.update_em_averages)
    services_.update_em_averages = [](int32_t mode, int32_t owner) {
      db::SurveyDatabase& survey = db::survey_database();
      if (!survey.readings.open)
        db::open_table_recordset(survey, survey.readings, "SELECT * FROM [Readings Data Table]");
      int32_t tem_types = 0;
      import::update_em_averages(mode, owner, survey.readings.rs, tem_types);
    };
}

void OutputWindow::select(ListControl& list, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(list.items.size())) return;
  list.index = index;
  // Choosing from code runs the list's handler, as a user's choice does.
  if (&list == &controls.output_drive)
    output_drive_click();
  else if (&list == &controls.array_type)
    array_type_click();
  else if (&list == &controls.time_windows)
    time_windows_click();
  else if (&list == &controls.output_coordinates)
    output_coordinates_click();
}

void OutputWindow::load(OutputSurveyTree& tree, const processing::NodeTree* main_tree) {
  load_step = 0;
  try {
    run_load(tree, main_tree);
  } catch (const std::exception& e) {
    // The window stays open with what was filled; the message says where it stopped.
    kestrine::prompt::message_box("An error occurred while loading the output window at step " +
                                  std::to_string(load_step) + ": " + e.what());
  }
}

bool OutputWindow::run_load(OutputSurveyTree& tree, const processing::NodeTree* main_tree) {
  OutputWindowState& state = output_window_state();
  OutputOptions& options = edited_options();
  db::SurveyDatabase& survey = db::survey_database();

  load_step = 2;
  {
    const std::vector<std::string> roots =
        services_.folder_roots ? services_.folder_roots() : std::vector<std::string>{"/"};
    const std::string folder = starting_output_folder(survey.path);
    controls.output_drive.clear();
    for (const std::string& root : roots) controls.output_drive.add(root);
    // Choosing the root here would move the folder list off the database's folder.
    controls.output_drive.index = root_of_folder(roots, folder);
    controls.output_folder = folder;
  }

  load_step = 3;
  int32_t status = 0;
  dbmaint::load_survey_structure(survey, tree, status);
  if (main_tree) {
    const int32_t count = std::min(tree.NodeCount(), main_tree->NodeCount());
    for (int32_t i = 1; i <= count; ++i)
      if (!main_tree->NodeChecked(i)) tree.setNodeChecked(i, false);
  }

  load_step = 4;
  // A map left drawn (or suppressed) by another window is drawn again for this one.
  processing::processing_state().site_map.site_map_drawn = 0;
  if (services_.draw_site_map) services_.draw_site_map();

  load_step = 5;
  controls.data_type_frame_visible = true;

  load_step = 6;
  {
    Recordset rs = survey_db().OpenRecordset(
        "SELECT DISTINCT RxLine,RxLineNumber,TxLine,TxLineNumber FROM [Readings Data Table] "
        "ORDER BY RxLineNumber,TxLineNumber");
    if (rs.IsEOF()) {
      kestrine::prompt::message_box(kNoData);
      return false;
    }
    controls.line_number.clear();
    controls.line_entries.clear();
    controls.line_number.add("All Lines");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      OutputLineEntry entry;
      entry.RxLine = text_of(rs.Fields("RxLine").value());
      entry.TxLine = text_of(rs.Fields("TxLine").value());
      const Value rx = rs.Fields("RxLineNumber").value(), tx = rs.Fields("TxLineNumber").value();
      entry.RxLineNumber = rx.is_null() ? 0 : rx.as_double();
      entry.TxLineNumber = tx.is_null() ? 0 : tx.as_double();
      controls.line_number.add(" Rx: " + entry.RxLine + " Tx: " + entry.TxLine);
      controls.line_entries.push_back(std::move(entry));
    }
    select(controls.line_number, 0);
  }

  load_step = 7;
  {
    const std::vector<Value> types =
        first_column("SELECT DISTINCT SurveyType FROM [Readings Data Table] ORDER BY SurveyType");
    if (types.empty()) {
      kestrine::prompt::message_box(kNoData);
      return false;
    }
    controls.array_type.clear();
    state.survey_type_count = static_cast<int32_t>(types.size());
    state.has_tem_data = 0;
    if (types.size() > 1) controls.array_type.add("All IP Data", 0);
    for (const Value& v : types) {
      if (v.is_null()) continue;
      const int32_t type = v.as_long();
      if (type < 1 || type > static_cast<int32_t>(kArrayNames.size())) continue;
      if (type == db::SurveyType::Tem) state.has_tem_data = -1;
      controls.array_type.add(std::string(kArrayNames[static_cast<size_t>(type - 1)]), type);
    }
    select(controls.array_type, 0);
  }

  load_step = 8;
  {
    Recordset rs = survey_db().OpenRecordset("SELECT DataType FROM [Readings Data Table]");
    const bool frequency = !rs.IsEOF() && !rs.Fields(0).value().is_null() &&
                           rs.Fields(0).value().as_long() == db::DataType::FrequencyDomain;
    select(controls.data_type, frequency ? 1 : 0);
  }

  load_step = 9;
  fill_dipoles();

  load_step = 10;
  fill_window_sets();
  keep_readings_windows();

  load_step = 11;
  fill_output_window_sets();

  load_step = 12;
  select(controls.line_number, 0);

  load_step = 13;
  {
    controls.component.clear();
    controls.component.add("All Components");
    for (const Value& v :
         first_column("SELECT DISTINCT Component FROM [Readings Data Table] ORDER BY Component;"))
      if (!text_of(v).empty()) controls.component.add(text_of(v));
    select(controls.component, 0);
  }

  load_step = 14;
  if (services_.update_em_averages) services_.update_em_averages(0, -1);

  load_step = 15;
  options.ignore_use_flags = 0;
  options.apply_data_mask = 0;
  options.res3d_trapezoidal_mesh = 0;
  options.res3d_uniform_mesh = 0;
  options.res3d_include_errors = 0;

  load_step = 16;
  add_reading_sense_options();
  select(controls.data_sense, 0);
  select(controls.output_data, 0);
  if (controls.output_coordinates.index < 0) select(controls.output_coordinates, 0);

  load_step = 17;
  controls.output_tab = 0;
  controls.ubc3d_tab = 0;

  load_step = 18;
  ubc3d_panel.window_load();

  load_step = 19;
  OutputErrorTerms terms = stored_error_terms();
  show_error_terms(terms, controls.errors, &controls.output_errors);
  keep_error_defaults(terms);

  load_step = 20;
  controls.num_output.clear();
  options.format_code = 0;
  options.clip_to_limits = 0;
  options.clip_limits_valid = 0;
  options.clip_rx_electrodes = 0;

  load_step = 21;
  restore_ubc2d_settings();
  return true;
}

void OutputWindow::fill_dipoles() {
  controls.dipole_list_visible = false;
  dipole_list_closed = 0;
  controls.dipoles.clear();
  dipole_values.clear();
  dipole_selected.clear();
  controls.dipole_selections = "All Dipoles";
  controls.dipoles.add("All Dipoles", 0);
  controls.dipoles.index = 0;
  controls.dipole_chosen.assign(1, true);
  Recordset rs = survey_db().OpenRecordset(
      "SELECT DISTINCT RxDipole FROM [Readings Data Table] WHERE RxDipole>=0 ORDER BY RxDipole;");
  selected_dipole_count = 0;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const float value = rs.Fields(0).value().as_single();
    dipole_values.push_back(value);
    dipole_selected.push_back(false);
    controls.dipoles.add(dipole_text(value), static_cast<int32_t>(dipole_values.size()));
    controls.dipole_chosen.push_back(false);
  }
}

void OutputWindow::fill_window_sets() {
  controls.time_windows.clear();
  Recordset& sets = window_sets_recordset();
  if (sets.RecordCount() != 0 || !sets.IsEOF()) {
    for (sets.MoveFirst(); !sets.IsEOF(); sets.MoveNext())
      controls.time_windows.add(text_of(sets.Fields("Name").value()),
                                sets.Fields("ID").value().as_long());
  }
  // Readings without a set and IDs of sets no longer stored mark nothing.
  const std::vector<int32_t> ids = used_window_set_ids();
  auto item_of = [&](int32_t id) {
    for (size_t i = 0; i < controls.time_windows.items.size(); ++i)
      if (controls.time_windows.items[i].data == id) return static_cast<int32_t>(i);
    return -1;
  };
  if (ids.size() == 1) {
    const int32_t item = item_of(ids[0]);
    if (item < 0) return;
    controls.time_windows.items[static_cast<size_t>(item)].text.insert(0, "*");
    select(controls.time_windows, item);
    return;
  }
  int32_t largest = 0, chosen = -1;
  for (const int32_t id : ids) {
    const int32_t item = item_of(id);
    if (item < 0) continue;
    Recordset count = survey_db().OpenRecordset(
        "SELECT COUNT([Readings Data Table].TimeWindows) as numWin From [Readings Data Table]  "
        "Where [Readings Data Table].TimeWindows = ?",
        {Value(id)});
    const int32_t n = count.IsEOF() ? 0 : count.Fields("numWin").value().as_long();
    controls.time_windows.items[static_cast<size_t>(item)].text.insert(0, "*");
    // A tie keeps the set met first, the lower ID.
    if (n > largest) {
      largest = n;
      chosen = item;
    }
  }
  if (chosen >= 0) select(controls.time_windows, chosen);
}

void OutputWindow::keep_readings_windows() {
  readings_windows = {true, controls.time_windows.chosen_data(), controls.mx_start,
                      controls.mx_end};
}

void OutputWindow::show_readings_windows() {
  const int32_t line = controls.line_number.index;
  if (line < 1 || line > static_cast<int32_t>(controls.line_entries.size())) {
    fill_window_sets();
    keep_readings_windows();
    return;
  }
  const OutputLineEntry& entry = controls.line_entries[static_cast<size_t>(line - 1)];
  ReadingsWindowsTally tally;
  auto number = [](const Value& v) {
    return v.is_null() ? std::nullopt : std::optional<double>(v.as_double());
  };
  for (Recordset rs = survey_db().OpenRecordset(
           "SELECT TimeWindows, MxStart, MxEnd, COUNT(*) AS numWin FROM [Readings Data Table] "
           "WHERE RxLine = ? AND TxLine = ? AND TimeWindows IS NOT NULL "
           "GROUP BY TimeWindows, MxStart, MxEnd",
           {Value(entry.RxLine), Value(entry.TxLine)});
       !rs.IsEOF(); rs.MoveNext())
    tally.add(rs.Fields(0).value().as_long(), number(rs.Fields(1).value()),
              number(rs.Fields(2).value()), rs.Fields("numWin").value().as_long());
  const int32_t set_id = tally.set_id();
  for (size_t i = 0; i < controls.time_windows.items.size(); ++i) {
    if (controls.time_windows.items[i].data != set_id) continue;
    select(controls.time_windows, static_cast<int32_t>(i));
    processing::TimeWindowSet& set = processing::current_window_set();
    if (const auto interval = tally.interval(); interval && set.ID == set_id) {
      std::tie(set.MxStart, set.MxEnd) = *interval;
      controls.mx_start = kestrine::base::fixed_text(set.MxStart, 3);
      controls.mx_end = kestrine::base::fixed_text(set.MxEnd, 3);
    }
    break;
  }
  keep_readings_windows();
}

bool OutputWindow::shows_readings_windows() const {
  if (!readings_windows.filled) return false;
  // Readings without a stored set have nothing of their own to differ from.
  if (readings_windows.set_id < 0) return true;
  if (controls.time_windows.chosen_data() != readings_windows.set_id) return false;
  const auto same = [](std::string_view shown, std::string_view kept) {
    const std::optional<double> a = entry_value(shown), b = entry_value(kept);
    return a && b && *a == *b;
  };
  return same(controls.mx_start, readings_windows.mx_start) &&
         same(controls.mx_end, readings_windows.mx_end);
}

std::string OutputWindow::chosen_windows_note() const {
  if (!readings_windows.filled || shows_readings_windows()) return {};
  if (controls.time_windows.chosen_data() != readings_windows.set_id) {
    std::string name = controls.time_windows.text();
    if (!name.empty() && name.front() == '*') name.erase(0, 1);
    return " (windows \"" + name +
           "\" and Mx interval chosen for this output, not the readings' own)";
  }
  return " (Mx interval chosen for this output, not the readings' own)";
}

void OutputWindow::fill_output_window_sets() {
  OutputWindowState& state = output_window_state();
  controls.output_time_windows.clear();
  controls.output_time_windows.add("All Time Windows", 0);
  state.used_window_set_count = 0;
  for (const int32_t id : used_window_set_ids()) {
    const std::optional<std::string> name = window_set_name(id);
    if (!name) continue;
    controls.output_time_windows.add(*name, id);
    ++state.used_window_set_count;
  }
}

void OutputWindow::add_reading_sense_options() {
  controls.data_sense.clear();
  const std::string array = controls.array_type.text();
  if (array != "RIP" && array != "CSEM") {
    const std::vector<Value> senses = first_column(
        "SELECT DISTINCT ReadingSense FROM [Readings Data Table] ORDER BY ReadingSense");
    if (senses.empty()) return;
    if (senses.size() > 1) controls.data_sense.add("All", -999);
    for (const Value& v : senses) {
      const int32_t sense = v.is_null() ? 0 : v.as_long();
      if (sense == -1)
        controls.data_sense.add("C>P", -1);
      else if (sense == 1)
        controls.data_sense.add("C<P", 1);
      else
        controls.data_sense.add("Overlap", 0);
    }
    return;
  }
  const std::vector<Value> components =
      first_column("Select DISTINCT Component FROM [Readings Data Table] ORDER BY Component;");
  if (components.empty()) return;
  if (components.size() > 1) controls.data_sense.add("All");
  for (const Value& c : components)
    if (!text_of(c).empty()) controls.data_sense.add(text_of(c));
}

void OutputWindow::output_drive_click() { controls.output_folder = controls.output_drive.text(); }

void OutputWindow::array_type_click() {
  if (output_window_state().events_busy != 0) return;
  const std::string array = controls.array_type.text();
  if (array == "RIP" || array == "CSEM") {
    controls.data_sense_label = "Component";
    select(controls.output_coordinates, array == "RIP" ? 1 : 0);
  } else {
    controls.data_sense_label = "Data Sense";
  }
  add_reading_sense_options();
  select(controls.data_sense, 0);
}

void OutputWindow::output_coordinates_click() {
  OutputWindowState& state = output_window_state();
  // Also while code fills the window's controls, as a definition file read does: it
  // calls the handler itself once the coordinates and the transform are in place.
  if (state.events_busy != 0 || view::view_state().control_event_guard) return;
  const int32_t mode = controls.output_coordinates.index;
  use_output_transform = (mode == 1 && output_transform.active != 0) ? -1 : 0;
  if (site_map.tree)
    processing::initialise_site_map_data(*site_map.tree, std::max(0, mode), use_output_transform,
                                         output_transform);
  redraw_site_map();
  // The clip rectangle starts as the whole map; the limit boxes keep what they show.
  const processing::SiteMapView& view = processing::processing_state().site_map.view;
  edited_options().clip_limits_valid = 0;
  state.clip_min_x = view.x_min;
  state.clip_max_x = view.x_max;
  state.clip_min_y = view.y_min;
  state.clip_max_y = view.y_max;
}

void OutputWindow::time_windows_click() {
  OutputWindowState& state = output_window_state();
  if (state.events_busy != 0) return;
  processing::TimeWindowSet& set = processing::current_window_set();
  std::string name = controls.time_windows.text();
  if (!name.empty() && name.front() == '*') name.erase(0, 1);
  Recordset& sets = window_sets_recordset();
  // The name is matched as a bound value: a set name may hold an apostrophe.
  const bool chosen =
      controls.time_windows.index >= 0 &&
      controls.time_windows.index < static_cast<int32_t>(controls.time_windows.items.size());
  const std::optional<processing::TimeWindowSet> row =
      chosen && processing::find_window_row(sets, name) ? processing::read_window_row(sets, false)
                                                        : std::nullopt;
  if (!row) {
    set.ID = -1;
    kestrine::prompt::beep();
    return;
  }
  set = *row;
  controls.mx_start = kestrine::base::fixed_text(set.MxStart, 3);
  controls.mx_end = kestrine::base::fixed_text(set.MxEnd, 3);
  state.window_edges.clear();
  for (size_t i = 0; i < set.Windows.size(); ++i)
    state.window_edges.push_back(set.Windows[i] - set.Widths[i] / 2);
  if (!set.Windows.empty())
    state.window_edges.push_back(set.Windows.back() + set.Widths.back() / 2);
  // The interval the readings were processed with wins over the set's stored one; the
  // lowest pair comes first, as the sorted DISTINCT of the original store gave it.
  const int32_t id =
      controls.time_windows.items[static_cast<size_t>(controls.time_windows.index)].data;
  Recordset rs = survey_db().OpenRecordset(
      "SELECT DISTINCT MxStart,MxEnd FROM [Readings Data Table] WHERE TimeWindows = ? "
      "ORDER BY MxStart, MxEnd",
      {Value(id)});
  if (rs.IsEOF()) return;
  const Value start = rs.Fields("MxStart").value(), end = rs.Fields("MxEnd").value();
  if (start.is_null() || end.is_null()) return;
  const float s = start.as_single(), e = end.as_single();
  if (!(0 < s && s < e)) return;
  controls.mx_start = kestrine::base::fixed_text(s, 3);
  controls.mx_end = kestrine::base::fixed_text(e, 3);
  set.MxStart = s;
  set.MxEnd = e;
}

void OutputWindow::ubc2d_model_change(std::string_view box) {
  if (view::view_state().control_event_guard) return;
  struct Pair {
    std::string_view edited;
    std::string OutputWindowControls::*text;
    std::string OutputWindowControls::*partner;
    std::string_view pattern;
  };
  static constexpr Pair kPairs[] = {{"Text_ubc_res_ini", &OutputWindowControls::res_ini,
                                     &OutputWindowControls::res_ini_con, "0.0000"},
                                    {"Text_ubc_res_ini_con", &OutputWindowControls::res_ini_con,
                                     &OutputWindowControls::res_ini, "0.0"},
                                    {"Text_ubc_res_ref", &OutputWindowControls::res_ref,
                                     &OutputWindowControls::res_ref_con, "0.0000"},
                                    {"Text_ubc_res_ref_con", &OutputWindowControls::res_ref_con,
                                     &OutputWindowControls::res_ref, "0.0"}};
  for (const Pair& pair : kPairs) {
    if (box != pair.edited) continue;
    if (const std::optional<std::string> text =
            reciprocal_partner_text(controls.*pair.text, pair.pattern, true)) {
      const view::ControlEventGuardScope guard;
      controls.*pair.partner = *text;
    }
    return;
  }
}

std::optional<OutputErrorTerms> OutputWindow::check_errors(OutputErrorTerms start) const {
  return checked_error_terms(controls.errors, &controls.output_errors, start);
}

OutputErrorTerms stored_error_terms() {
  return error_terms_of(util::program_preferences(), output_window_state().error_definitions);
}

void keep_error_defaults(const OutputErrorTerms& terms) {
  keep_error_terms(terms, util::program_preferences());
  output_window_state().error_definitions = terms;
}

void OutputWindow::restore_ubc2d_settings() {
  OutputOptions& options = edited_options();
  auto stored = [](std::string_view key) -> std::optional<std::string> {
    std::string value = ubc2d_setting(key);
    if (value == kNoValue) return std::nullopt;
    return value;
  };
  if (auto v = stored("ZPadding")) controls.depth_padding = *v;
  if (auto v = stored("XPadding")) controls.lateral_padding = *v;
  if (auto v = stored("DepthMesh")) {
    const size_t bar = v->find('|');
    if (bar == std::string::npos) {
      controls.depth_mesh[0] = *v;
    } else {
      controls.depth_mesh[0] = v->substr(0, bar);
      const std::string rest = v->substr(bar + 1);
      const size_t next = rest.find('|');
      if (next != std::string::npos) {
        controls.depth_mesh[1] = rest.substr(0, next);
        controls.depth_mesh[2] = rest.substr(next + 1);
      }
    }
  }
  if (auto v = stored("Weighting"); v && v->find('|') != std::string::npos) {
    const size_t bar = v->find('|');
    const std::optional<double> flag = stored_number(v->substr(0, bar));
    controls.ubc_weighting = (flag && *flag == 1) ? 1 : 0;
    const std::string rest = v->substr(bar + 1);
    const size_t next = rest.find('|');
    if (next == std::string::npos) {
      controls.weighting = {rest, rest};
    } else {
      controls.weighting = {rest.substr(0, next), rest.substr(next + 1)};
    }
  }
  auto models = [&](std::string_view key, std::string& initial, std::string& reference) {
    const std::optional<std::string> v = stored(key);
    if (!v) return;
    const size_t bar = v->find('|');
    if (bar == std::string::npos) return;
    initial = model_text(v->substr(0, bar));
    reference = model_text(v->substr(bar + 1));
  };
  models("ResModels", controls.res_ini, controls.res_ref);
  models("IPModels", controls.chg_ini, controls.chg_ref);

  const std::optional<std::string> version = stored("Version");
  if (!version) {
    options.ubc2d_version = 1;
  } else if (const std::optional<double> n = stored_number(*version)) {
    options.ubc2d_version = kestrine::base::round_half_even_to_int32(*n);
  }
  const int32_t item = options.ubc2d_version;
  controls.ubc2d_version.index =
      (item >= 0 && item < static_cast<int32_t>(controls.ubc2d_version.items.size())) ? item : 1;
}

}  // namespace orvex::output
