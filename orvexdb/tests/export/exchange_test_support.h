// A survey database for the exchange export's tests: time-domain readings of whole
// columns on named lines, the current window set of three windows, the window's choices
// as the "Output Data" press leaves them, and the run of one export with the request of
// a line entry.
#pragma once

#include "../support/node_tree_double.h"
#include "../support/survey_db_test_support.h"
#include "export_reading_rows.h"
#include "export_test_clock.h"
#include "window_set_test_rows.h"
#include "press_options_test_support.h"

#include "export/error_definitions.h"
#include "export/exchange/exchange_export.h"
#include "export/exchange/line_data_matrix.h"
#include "export/twod/section_geometry.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/selection/output_selection_state.h"
#include "export/window/output_data_command.h"
#include "export/window/output_window.h"

#include "base/plain_numbers.h"
#include "processing/processing_state.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/runtime/event_pump.h"
#include "util/runtime/program_preferences.h"
#include "util/runtime/program_version.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::output::exchange_testing {

namespace fs = std::filesystem;
using kestrine::dao::Value;
using ExchangeColumns = std::map<std::string, Value>;

// A number of a file's text, read in the C locale.
inline double number_in_file(const std::string& text) {
  const std::optional<double> v = kestrine::base::read_plain_number(text);
  EXPECT_TRUE(v) << text;
  return v.value_or(0);
}

// The lines after the name line (line `names_at`) of a column file, each value by the
// name its column has in the name line; a line whose values do not match the names
// fails the test.
inline std::vector<std::map<std::string, std::string>> rows_by_name(
    const std::vector<std::string>& lines, std::size_t names_at) {
  std::vector<std::map<std::string, std::string>> rows;
  EXPECT_LT(names_at, lines.size());
  if (names_at >= lines.size()) return rows;
  std::vector<std::string> names;
  std::istringstream head(lines[names_at]);
  for (std::string t; head >> t;) names.push_back(t);
  for (std::size_t i = names_at + 1; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    std::map<std::string, std::string> row;
    std::size_t k = 0;
    for (std::string t; in >> t; ++k)
      if (k < names.size()) row[names[k]] = t;
    EXPECT_EQ(k, names.size()) << lines[i];
    rows.push_back(row);
  }
  return rows;
}

// The entries of a line in their order.
inline std::vector<LineEntry> entries_in_order(const LineDataMatrix& m) {
  std::vector<LineEntry> out;
  for (int32_t p = 1; p <= m.line_entry_count; ++p) out.push_back(entry_at_position(m, p));
  return out;
}

// The table whose line writers first keep the entries of the line they write in `kept`:
// after a run, those of its last line written.
inline ExchangeWriterTable keeping_line_entries(ExchangeWriterTable table,
                                                std::vector<LineEntry>& kept) {
  const auto keep = [&kept](ExchangeLineWriter real) -> ExchangeLineWriter {
    if (!real) return real;
    return [&kept, real](ExchangeLine& line) {
      kept = entries_in_order(line.data());
      real(line);
    };
  };
  for (ExchangeFormat& f : table.formats) f.write_line = keep(f.write_line);
  table.tem_lines = keep(table.tem_lines);
  table.rip_lines = keep(table.rip_lines);
  return table;
}

using testing::kExportDay;

// The program's section grid record, which the 2-D writers set per line, as a no-op;
// reset_section_grid_hooks() takes it back.
inline void no_op_section_grid_hooks() {
  SectionGridHooks& hooks = section_grid_hooks();
  hooks.set_line_section = [](const LineSectionGeometry&) {};
  hooks.name_section_grid = [](const std::string&, const std::string&) {};
  hooks.write_section_grid = [](const std::string&) {};
}

inline OutputWindowServices services_on_export_day() {
  OutputWindowServices services;
  services.helpers = testing::fixed_clock_helpers();
  return services;
}

class ExchangeTest : public db::testing::SurveyDbTest {
 public:
  using SchemaTest::db;

 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    reset_all();
    set_id = output::testing::add_stored_window_set(db(), "three", 10, 15, 25, {15, 25, 35},
                                                    {10, 10, 10});
    processing::TimeWindowSet& set = processing::current_window_set();
    set.NumWindows = 3;
    set.ID = set_id;
    set.Windows = {15, 25, 35};
    set.Widths = {10, 10, 10};
    set.FirstDelay = 10;
    set.MxStart = 15;
    set.MxEnd = 25;
    out = fs::path(path("out"));
    fs::create_directories(out);
    OutputOptions& o = test_options();
    o.output_average = 1;
    o.use_elevations = 1;
    test_choices().condition.current_data_type = 1;
    test_choices().condition.current_survey_type = 1;
    window.controls.array_type = {{{"Dipole-Dipole", 1}}, 0};
    window.controls.data_sense = {{{"All", -999}, {"C>P", -1}, {"C<P", 1}, {"Overlap", 0}}, 0};
  }
  void TearDown() override {
    reset_all();
    SurveyDbTest::TearDown();
  }
  static void reset_all() {
    reset_output_window_state();
    reset_press_options_test();
    reset_output_writer_hooks();
    util::reset_program_preferences();
    util::reset_event_pump();
    processing::reset_processing_state();
    view::reset_view_state();
    util::util_state().program_busy = false;
  }

  // A used time-domain reading with a decay on the lines (rx, tx): C1 at c1, C2 25 m
  // before it, P1 and P2 25 and 50 m after it, all on the line's y (its number) at
  // elevations that rise along the line; Vp 100 mV at 1000 mA. Returns its ReadingID.
  int32_t reading(const std::string& rx, const std::string& tx, double c1,
                  const ExchangeColumns& changes = {}) {
    const double y = number_of(rx);
    ExchangeColumns c{{"Owner", Value(1)},
                      {"DataType", Value(1)},
                      {"SurveyType", Value(1)},
                      {"UseReading", Value(true)},
                      {"UseRes", Value(true)},
                      {"UseIP", Value(true)},
                      {"TransmitterCurrent", Value(1000.0)},
                      {"PrimaryVoltage", Value(100.0)},
                      {"ApparentResistivity", Value(100.0)},
                      {"TxLine", Value(tx)},
                      {"RxLine", Value(rx)},
                      {"TxLineNumber", Value(number_of(tx))},
                      {"RxLineNumber", Value(y)},
                      {"ReadingDateTime", Value(45000.5)},
                      {"PlotPoint", Value(c1 + 12.5)},
                      {"PseudoDepth", Value(10.0)},
                      {"NLevel", Value(1.0)},
                      {"RepeatCount", Value(1)},
                      {"PlotPointX", Value(c1 + 12.5)},
                      {"PlotPointY", Value(y)},
                      {"MapPlotPointX", Value(5000.0 + c1 + 12.5)},
                      {"MapPlotPointY", Value(7000.0 + y)},
                      {"SD", Value(0.5)},
                      {"SelfPotential", Value(1.0)},
                      {"TelluricAmplitude", Value(0.0)},
                      {"RateOfDecay", Value(0.0)},
                      {"AreaOfDecay", Value(0.0)},
                      {"TxDipole", Value(25.0)},
                      {"RxDipole", Value(25.0)},
                      {"ReadingData", Value(output::testing::working_decay({10, 20, 30}))},
                      {"NumSamples", Value(3)},
                      {"SamplesPerSecond", Value(0.0)},
                      {"TimeWindows", Value(set_id)},
                      {"EMC_apply", Value(0)},
                      // What TEM, RIP and CSEM readings carry besides.
                      {"ReadingChannel", Value(1)},
                      {"TxFreq", Value(0.125)},
                      {"RampWidth", Value(0.0)},
                      {"Gain", Value(1.0)},
                      {"Merged", Value(1)},
                      {"Dipole", Value(25.0)},
                      {"RxOffsetX", Value(0.0)},
                      {"RxOffsetY", Value(0.0)},
                      {"UNIXTime", Value(1.0e9)}};
    const char* names[] = {"C1", "C2", "P1", "P2"};
    const double stations[] = {c1, c1 - 25, c1 + 25, c1 + 50};
    for (int i = 0; i < 4; ++i) {
      const std::string n = names[i];
      c[n] = c[n + "X"] = Value(stations[i]);
      c[n + "Y"] = Value(y);
      c[n + "Depth"] = Value(0.0);
      c[n + "Z"] = Value(100.0 + stations[i] / 10);
      c[n + "electrodeID"] = Value(0);
      c["Map" + n + "X"] = Value(5000.0 + stations[i]);
      c["Map" + n + "Y"] = Value(7000.0 + y);
    }
    for (const auto& [name, value] : changes) c[name] = value;
    return output::testing::insert_reading_columns(db(), c);
  }
  // A reading on the line pair (line, line) of electrodes `a` metres apart: C1 at c1, C2
  // a before it, P1 and P2 a and 2a after it, in the local grid and in map coordinates
  // (5000 m east of it), at a current of `milliamperes`.
  int32_t spaced_reading(const std::string& line, double c1, double a, double milliamperes) {
    ExchangeColumns c{{"TransmitterCurrent", Value(milliamperes)},
                      {"RxDipole", Value(a)},
                      {"TxDipole", Value(a)}};
    const char* names[] = {"C1", "C2", "P1", "P2"};
    const double stations[] = {c1, c1 - a, c1 + a, c1 + 2 * a};
    for (int i = 0; i < 4; ++i) {
      const std::string n = names[i];
      c[n] = c[n + "X"] = Value(stations[i]);
      c["Map" + n + "X"] = Value(5000.0 + stations[i]);
    }
    return reading(line, line, c1, c);
  }

  // "Output Data" pressed for the line pair (line, line) in the format of the list's item
  // (its name and code), in the local grid or map coordinates, the file name prompt
  // answered with `file`; returns the messages shown.
  // `replace`: the answer to the question before files already there are replaced.
  std::vector<std::string> press_line(const std::string& format, int32_t code,
                                      const std::string& line, bool map, const std::string& file,
                                      std::optional<kestrine::prompt::Answer> replace = {}) {
    OutputWindowControls& c = window.controls;
    ready_for_press(1);
    c.command.output_format = {{{format, code}}, 0};
    c.output_coordinates.index = map ? 1 : 0;
    c.line_number = {{{"All Lines", 0}, {" Rx: " + line + " Tx: " + line, 0}}, 1};
    c.line_entries = {OutputLinePair{line, number_of(line), line, number_of(line)}};
    prompt_->clear();
    prompt_->queue_input(file);
    if (replace) prompt_->queue_answer(*replace);
    output_data_command(window);
    return prompt_->texts();
  }

  // The number a label begins with (100N gives 100).
  static double number_of(const std::string& label) {
    std::size_t end = 0;
    while (end < label.size() &&
           (std::isdigit(static_cast<unsigned char>(label[end])) || label[end] == '.'))
      ++end;
    return kestrine::base::read_plain_number(label.substr(0, end)).value_or(0);
  }

  // The request of the line entry: "All Lines", or the pair (rx, tx) kept with its entry.
  OutputRequest request_for(const std::optional<std::pair<std::string, std::string>>& pair) {
    OutputRequest r;
    r.options = test_options();
    r.output_folder = out;
    r.choices = output_window_choices(window);
    r.selection = press_choices(window);
    r.helpers = window.helpers();
    if (!pair) {
      r.line_entry = "All Lines";
    } else {
      r.line_entry = " Rx: " + pair->first + " Tx: " + pair->second;
      r.line_pair = OutputLinePair{pair->first, number_of(pair->first), pair->second,
                                   number_of(pair->second)};
    }
    return r;
  }

  // The window as "Output Data" finds it for a press of one line 100N (`line` 1) or of
  // all lines (0): the stored window set, its Mx interval, local coordinates, no
  // elevations. The format list is left to the caller.
  void ready_for_press(int32_t line) {
    OutputWindowControls& c = window.controls;
    c.output_coordinates.index = 0;
    c.data_type.index = 0;
    c.line_number = {{{"All Lines", 0}, {" Rx: 100N Tx: 100N", 0}}, line};
    c.line_entries = {OutputLinePair{"100N", 100, "100N", 100}};
    c.time_windows = {{{"three", set_id}}, 0};
    c.output_time_windows = {{{"All Time Windows", 0}, {"three", set_id}}, 0};
    c.component = {{{"All Components", 0}}, 0};
    c.mx_start = "15";
    c.mx_end = "25";
    c.output_folder = out.string();
    c.command.use_elevations = 0;
  }

  // The lines of a file written into the output folder, without their CR LF.
  std::vector<std::string> file_lines(const fs::path& file) const {
    std::vector<std::string> lines;
    std::istringstream in(read_file(fs::relative(file, dir_).string()));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  // Every file under the output folder, by its path relative to it.
  std::vector<std::string> written() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(out))
      if (e.is_regular_file()) names.push_back(fs::relative(e.path(), out).generic_string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string database_base() const { return fs::path(file_).stem().string(); }
  // The title line of today's export, without its Mx interval.
  std::string title() const {
    return "IP DATA FROM : " + fs::path(file_).filename().string() + " (Orvexdb  V" +
           std::to_string(util::program_version.major) + "." +
           (util::program_version.minor < 10 ? "0" : "") +
           std::to_string(util::program_version.minor) + "." +
           std::to_string(util::program_version.revision) + ") " +
           util::numeric_date_text(kExportDay);
  }

  OutputWindow window{services_on_export_day()};
  fs::path out;
  int32_t set_id = 0;
};

}  // namespace orvex::output::exchange_testing
