// The import run of the EM import dialog: the transmitter-loop checks, the line
// direction and component choice, the target node and the component nodes, and each TEM
// reading of each file turned into current_reading and handed to the reading store.
#include "mainwin/em_import/em_import_dialog.h"

#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "db/survey_file_registration.h"
#include "db/survey_recordsets.h"
#include "display/node/node_display_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/store/reading_store.h"
#include "import/tem/tem_import_state.h"
#include "processing/nodes/node_creation.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_match.h"
#include "util/numbers/entry_number.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/runtime/event_pump.h"
#include "view/view_state.h"

#include "base/number_format.h"
#include "base/numbers.h"
#include "base/text.h"
#include "dao/bulk_write.h"
#include "dao/dao.h"
#include "dao/recordset/row_edit.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <optional>

namespace orvex::mainwin {

namespace {

using import::TemRole;
using kestrine::dao::Value;

constexpr double kHeaderNull = -1e30;
constexpr double kLineNull = -1e32;

void say(const std::string& text) { kestrine::prompt::message_box(text); }

bool has_column(TemRole role) { return import::tem_role_column(role) > 0; }

// The box's number when it passes the check.
std::optional<double> checked_box(const std::string& text, bool (*ok)(double)) {
  const std::optional<double> v = util::entry_number(text);
  if (!v || !ok(*v)) return std::nullopt;
  return v;
}

bool any_value(double) { return true; }
bool not_negative(double v) { return v >= 0; }
bool positive(double v) { return v > 0; }

// The line coordinate and station of the reading being placed, carried from reading to
// reading and file to file as the rules leave them.
struct EmPosition {
  double line = 0;
  double station = 0;
  std::string label;
};

bool header_gives_position(const import::TemHeader& h) {
  return h.easting > kHeaderNull && h.northing > kHeaderNull;
}

// The line of a file, before its readings.
void file_line(EmPosition& p, int32_t axis) {
  const import::TemImportState& s = import::tem_import_state();
  const import::TemHeader& h = s.tem_header;
  if (header_gives_position(h)) {
    p.line = axis == 1 ? h.northing : h.easting;
  } else if (has_column(TemRole::easting) && has_column(TemRole::northing) &&
             !s.tem_readings.empty()) {
    p.line = axis == 1 ? s.tem_readings.front().northing : s.tem_readings.front().easting;
  } else if (!kestrine::base::trim_blanks(h.line).empty()) {
    p.line = util::leading_number(h.line);
  }
  p.label = em_line_label(p.line, axis);
}

// The station and line of one reading.
void reading_position(EmPosition& p, const import::TemReading& r, int32_t axis) {
  const import::TemHeader& h = import::tem_import_state().tem_header;
  if (header_gives_position(h)) {
    p.station = axis == 1 ? h.easting : h.northing;
    return;
  }
  if (!has_column(TemRole::station) || !has_column(TemRole::line)) {
    if (!has_column(TemRole::easting) || !has_column(TemRole::northing)) {
      if (kestrine::base::trim_blanks(h.line).empty()) return;
      p.line = util::leading_number(h.line);
      p.station = r.easting;
    } else {
      p.line = axis == 1 ? r.northing : r.easting;
      p.station = axis == 1 ? r.easting : r.northing;
    }
  } else {
    const double line = axis == 1 ? r.line : r.station;
    if (line > kLineNull) p.line = line;
    p.station = axis == 1 ? r.station : r.line;
  }
  p.label = em_line_label(p.line, axis);
}

// The node of a component under the target node, found or added.
int32_t component_node(const std::string& name, int32_t owner) {
  // Read afresh, so that a node added since the recordsets were opened is found. The
  // name is a bound value: any character of it is compared literally.
  kestrine::dao::Recordset structure = db::survey_database().database.OpenRecordset(
      "SELECT * FROM [Survey Structure] WHERE Name = ? AND Owner = ? ORDER BY ID",
      {Value(name), Value(owner)});
  if (structure.IsEOF()) {
    kestrine::dao::RowEdit row = kestrine::dao::RowEdit::add(structure);
    structure.Fields("Name") = Value(name);
    structure.Fields("Description") = Value(std::string("TEM component"));
    structure.Fields("Owner") = Value(owner);
    structure.Fields("NumChildren") = Value(0);
    structure.Fields("NumData") = Value(0);
    structure.Fields("UseData") = Value(true);
    structure.Fields("UseRes") = Value(true);
    structure.Fields("UseIP") = Value(true);
    row.update();
    structure.SetBookmark(structure.LastModified());
  }
  return structure.Fields("ID").value().as_long();
}

// Every field of the file's readings that does not change from reading to reading, from
// a cleared record and cleared import dipoles, and the file's window set.
void start_file_reading() {
  const import::TemImportState& s = import::tem_import_state();
  const import::TemHeader& h = s.tem_header;
  const int32_t n = s.tem_channel_count;
  db::ReadingWithTexts& r = db::current_reading();
  r = db::ReadingWithTexts{};
  import::import_state().import_tx_dipole = {};
  import::import_state().import_rx_dipole = {};
  import::reset_reading_record(n);

  r.DataTypeName = "Time Domain";
  r.DataType = 1;
  r.ArrayTypeName = "TEM";
  r.SurveyType = db::code(db::SurveyType::Tem);
  r.UseReading = r.UseRes = r.UseIP = -1;
  r.SelfPotential = r.SD = r.PrimaryVoltage = r.ApparentResistivity = r.ApparentResistivityError =
      r.Mx = r.MxError = r.TotalChargeability = -9999;
  r.DetrendMethod = r.TelluricMethod = -1;
  r.Tau = r.TauOffset = 0;
  r.TelluricAmplitude = r.RateOfDecay = r.AreaOfDecay = 0;
  r.TauMultiplier = 1;
  r.Merged = 0;
  r.EMC_apply = r.EMC_nwind = 0;
  r.EMC_dt = r.EMC_ha = r.EMC_hb = r.EMC_hc = 0;
  r.Comments.clear();
  r.TxXSide = h.loop_side_x;
  r.TxYSide = h.loop_side_y;
  r.TxXCentre = h.loop_centre_x;
  r.TxYCentre = h.loop_centre_y;
  r.TxTurns = s.tem_loop_turns;
  r.TxFreq = static_cast<float>(util::entry_number(h.frequency_text).value_or(0));
  r.TxDelay = h.delay;
  r.Units = h.units;
  r.ReadingData.resize(n);

  processing::TimeWindowSet& set = processing::current_window_set();
  set = {};
  set.NumWindows = n;
  set.FirstDelay = h.delay;
  for (int32_t i = 0; i < n; ++i) {
    set.Windows.push_back(s.tem_window_centres[static_cast<std::size_t>(i)]);
    set.Widths.push_back(s.tem_window_widths[static_cast<std::size_t>(i)]);
  }
}

// The window set of the file in [Output Time Windows], matched or added: its ID, or
// none when the match failed (it has shown why).
std::optional<int32_t> file_window_set() {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.time_windows.open) return std::nullopt;
  int32_t status = 0;
  const int32_t id = processing::match_time_windows(0, survey.time_windows.rs, status);
  if (status < 0) return std::nullopt;
  return id;
}

void set_reading_fields(const import::TemReading& t, int32_t reading, const EmPosition& p,
                        const EmLocationRange& range) {
  const import::TemImportState& s = import::tem_import_state();
  db::ReadingWithTexts& r = db::current_reading();
  r.PlotPoint = r.C1 = r.C2 = r.P1 = r.P2 = p.station;
  r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = p.label;
  r.TxLineNumber = r.Tx2LineNumber = r.RxLineNumber = r.Rx2LineNumber = p.line;
  r.UseIP = t.use_flag == 1 ? -1 : 0;
  r.ReadingChannel = t.event;
  r.RampWidth = static_cast<float>(t.ramp);
  r.ReadingDateTime = kestrine::dao::now_serial();
  r.Gain = static_cast<float>(t.node_gain);
  r.TransmitterCurrent = static_cast<float>(t.tx_current);
  r.RepeatCount = t.stacks;
  r.NumSamples = s.tem_channel_count;
  r.SamplesPerSecond = 0;
  for (int32_t i = 1; i <= s.tem_channel_count; ++i) {
    r.ReadingData.at(1, i) = s.tem_window_centres[static_cast<std::size_t>(i - 1)];
    r.ReadingData.at(2, i) = s.tem_window_widths[static_cast<std::size_t>(i - 1)];
    const auto value = static_cast<float>(s.em_plot_point_values.at(reading, i));
    for (int v = 3; v <= 6; ++v) r.ReadingData.at(v, i) = value;
  }

  const bool mean = s.tem_geographic_coords == 1;
  const double x = mean ? range.mean_easting : t.easting;
  const double y = mean ? range.mean_northing : t.northing;
  const double z = mean ? range.mean_topography : t.topography;
  for (import::ImportDipole* d :
       {&import::import_state().import_tx_dipole, &import::import_state().import_rx_dipole}) {
    d->Line = p.label;
    d->LineNumber = p.line;
    for (import::ImportElectrode* e : {&d->ElectrodeA, &d->ElectrodeB}) {
      e->Line = p.label;
      e->LineNumber = p.line;
      e->Station = p.station;
      e->X = e->MapX = x;
      e->Y = e->MapY = y;
      e->Z = z;
    }
  }
}

}  // namespace

void EmImportDialog::import_files(int32_t index) {
  import::TemImportState& s = import::tem_import_state();
  import::ImportOptions& options = import::import_options();
  if (index != kLoadChannels) {
    struct Check {
      const std::string& text;
      bool (*ok)(double);
      const char* message;
    };
    const Check checks[] = {
        {loop.delay, not_negative, "The Tx delay is not valid"},
        {loop.side_x, not_negative, "The Tx side X is not valid"},
        {loop.side_y, not_negative, "The Tx side Y is not valid"},
        {loop.centre_x, any_value, "The Tx X centre is not valid"},
        {loop.centre_y, any_value, "The Tx Y centre is not valid"},
        {loop.frequency, positive, "The Tx frequency is not valid"},
        {loop.turns, positive, "The Tx turns is not valid"},
    };
    double values[7] = {};
    for (std::size_t i = 0; i < std::size(checks); ++i) {
      const std::optional<double> v = checked_box(checks[i].text, checks[i].ok);
      if (!v) {
        say(checks[i].message);
        return;
      }
      values[i] = *v;
    }
    import::TemHeader& h = s.tem_header;
    h.delay = static_cast<float>(values[0]);
    h.loop_side_x = static_cast<float>(values[1]);
    h.loop_side_y = static_cast<float>(values[2]);
    h.loop_centre_x = static_cast<float>(values[3]);
    h.loop_centre_y = static_cast<float>(values[4]);
    h.frequency_text = kestrine::base::general_text(values[5], 15);
    s.tem_loop_turns = kestrine::base::round_half_even_to_int32(values[6]);

    if (line_direction < 0) {
      say("You need to specify the line direction");
      return;
    }
    options.import_line_direction_given = -1;
    options.import_line_direction = line_direction + 1;

    s.component_filter.clear();
    if (known_component_count > 1 && !import_all_components) {
      if (component_choice < 0 ||
          component_choice >= static_cast<int32_t>(component_items.size())) {
        say("You have not selected which component to import");
        return;
      }
      s.component_filter = component_items[static_cast<std::size_t>(component_choice)];
    }
  }

  const int32_t file_count = index == kImportFile ? 1 : static_cast<int32_t>(files.size());
  // "Import Data File" needs a file whose preview succeeded: after a failed read the
  // reader's state is not that file's.
  const bool previewed = !s.tem_file_path.empty() && import_buttons_enabled;
  if (file_count == 0 || (index == kImportFile && !previewed)) {
    say("There are no files to import");
    return;
  }

  try {
    run_files(index, file_count);
  } catch (const std::exception& e) {
    // Readings stored before the failure stay stored and are counted.
    kestrine::errors::show_error("An error occurred while importing the EM data: ", e);
  }
}

void EmImportDialog::run_files(int32_t index, int32_t file_count) {
  import::TemImportState& s = import::tem_import_state();
  const int32_t axis = import::import_options().import_line_direction == 2 ? 2 : 1;
  int32_t target = 0;
  int32_t total = 0;
  EmPosition position;
  std::optional<kestrine::dao::BulkWrite> bulk;
  if (db::survey_database().open) bulk.emplace(db::survey_database().database);
  util::PacedYield yield;
  for (int32_t k = 0; k < file_count; ++k) {
    if (index != kImportFile) {
      choose_file(k);
      if (s.tem_file_path.empty()) {
        say("The data file " + s.tem_file_path + " could not be decoded");
        return;
      }
      // A file the reader could not read has been reported by it; its readings are not
      // those of the state left behind.
      if (!import_buttons_enabled) continue;
    }
    if (index == kLoadChannels) continue;

    file_line(position, axis);

    if (target == 0) {
      target = processing::select_or_create_node(0);
      if (target < 0) return;
      if (s.component_filter.empty() && known_component_count > 1) {
        component_node_ids.assign(s.tem_components.size(), 0);
        for (std::size_t c = 0; c < s.tem_components.size(); ++c)
          component_node_ids[c] = component_node(s.tem_components[c], target);
      }
    }

    int32_t status = db::store_data_record_setup(s.tem_file_path, "Gilvane File");
    if (status < 0) {
      // Filed under the file registered before it, its readings could not be found again.
      say("The data file " + kestrine::paths::file_name_of_path(s.tem_file_path) +
          " could not be registered in the database; its readings were not imported");
      continue;
    }
    if (view::view_state().current_node == -1) {
      auto& load_tree = display::node_display_state().services.load_survey_tree;
      if (load_tree) load_tree(status);
    }

    start_file_reading();
    const std::optional<int32_t> windows = file_window_set();
    if (!windows) {
      say("The time windows of the data file " +
          kestrine::paths::file_name_of_path(s.tem_file_path) +
          " could not be stored; its readings were not imported");
      continue;
    }
    db::current_reading().TimeWindows = *windows;

    int32_t count = 0;
    for (int32_t r = 1; r <= s.tem_reading_count; ++r) {
      const import::TemReading& t = s.tem_readings[static_cast<std::size_t>(r - 1)];
      if (skip_flagged_readings && t.use_flag != 1) continue;
      reading_position(position, t, axis);
      set_reading_fields(t, r, position, range);

      db::ReadingWithTexts& reading = db::current_reading();
      int32_t owner = target;
      if (!s.component_filter.empty() || known_component_count < 2) {
        reading.Component = s.component_filter;
      } else {
        std::optional<std::size_t> found;
        for (std::size_t c = 0; c < s.tem_components.size(); ++c)
          if (kestrine::base::ascii_upper(s.tem_components[c]) ==
              kestrine::base::ascii_upper(t.component)) {
            found = c;
            break;
          }
        if (!found || *found >= component_node_ids.size()) continue;
        reading.Component = s.tem_components[*found];
        owner = component_node_ids[*found];
      }
      import::store_data_record(owner, db::current_survey_file_id(),
                                import::import_state().import_file_type, -1, -1, 0, 0, 0, reading,
                                status);
      ++count;
    }
    if (status == 0 && count > 0) {
      db::reopen_readings_recordset();
      total += count;
      imported_total += count;
    }
    yield();
  }

  if (index == kLoadChannels) {
    component_items = s.tem_components;
    component_choice = -1;
    known_component_count = static_cast<int32_t>(component_items.size());
    say("Total number of Component found: " + std::to_string(known_component_count));
    return;
  }
  if (total == 0)
    say("There was no valid data read from this file");
  else
    say("Total number of data points imported: " + std::to_string(total));
}

}  // namespace orvex::mainwin
