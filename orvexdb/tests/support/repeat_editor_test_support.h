// The reading editor's repeat displays under test: a recording graph for each of the
// window's graphs, one display cell of repeats, stored window sets and a working copy.
#pragma once

#include "node_display_test_support.h"

#include "db/survey_recordsets.h"
#include "display/graph_api.h"
#include "display/repeats/repeat_editor_state.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_rows.h"
#include "processing/nodes/working_copy.h"
#include "util/runtime/program_preferences.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace orvex::display::testing {

// Keeps every call in order and what was registered and drawn.
class RecordingGraph final : public GraphApi {
 public:
  struct Line {
    double x1, y1, x2, y2;
    int32_t colour, width;
  };
  struct Options {
    int32_t group, series, colour;
    std::string legend;
    int32_t marker, selectable, weight;
  };
  std::vector<std::string> calls;
  std::vector<Line> lines, rectangles;
  std::vector<Options> options;
  GraphTable data;
  GraphCodes markers, colours;
  std::map<GraphAxis, double> axes;
  int32_t chart_type = -1;
  double data_null = 0;
  bool enabled = false;
  bool display_axes = false;
  std::array<double, 3> right_axis{-99999, -99999, 1};  // min, max, step
  std::vector<std::vector<int32_t>> selected;
  // display_updating as it stood when the data were registered.
  bool updating_at_register = false;
  int32_t width = 2900, height = 860;

  void ClearAll() override { calls.push_back("ClearAll"); }
  void RegisterData(const GraphTable& t) override {
    calls.push_back("RegisterData");
    data = t;
    updating_at_register = display_state().display_updating;
  }
  void RegisterMarker(const GraphCodes& m) override {
    calls.push_back("RegisterMarker");
    markers = m;
  }
  void RegisterMarkerColour(const GraphCodes& c) override {
    calls.push_back("RegisterMarkerColour");
    colours = c;
  }
  void SetSeriesOptions(int32_t group, int32_t series, int32_t colour, const std::string& legend,
                        int32_t marker, int32_t selectable, int32_t weight) override {
    calls.push_back("SetSeriesOptions");
    options.push_back({group, series, colour, legend, marker, selectable, weight});
  }
  void DrawLine(double x1, double y1, double x2, double y2, int32_t colour,
                int32_t width_) override {
    calls.push_back("DrawLine");
    lines.push_back({x1, y1, x2, y2, colour, width_});
  }
  void DrawRectangle(double x1, double y1, double x2, double y2, int32_t border, int32_t,
                     int32_t width_) override {
    calls.push_back("DrawRectangle");
    rectangles.push_back({x1, y1, x2, y2, border, width_});
  }
  void DisplayChart() override { calls.push_back("DisplayChart"); }
  void set_axis(GraphAxis a, double v) override { axes[a] = v; }
  double axis(GraphAxis a) const override {
    const auto it = axes.find(a);
    return it == axes.end() ? 0 : it->second;
  }
  void set_chart_type(int32_t t) override { chart_type = t; }
  void set_data_null(double v) override { data_null = v; }
  void set_axis_types(int32_t, int32_t) override {}
  void set_enabled(bool e) override { enabled = e; }
  void set_display_axes(bool on) override { display_axes = on; }
  void set_right_axis(double min, double max, double step) override {
    right_axis = {min, max, step};
  }
  void set_plot_points(bool) override {}
  void RefreshGraph(int32_t) override { calls.push_back("RefreshGraph"); }
  void DrawGraphics() override { calls.push_back("DrawGraphics"); }
  void ClearSavedGraphics() override { calls.push_back("ClearSavedGraphics"); }
  void select_point(int32_t group, int32_t series, int32_t point) override {
    selected.push_back({group, series, point});
  }
  int32_t width_twips() const override { return width; }
  int32_t height_twips() const override { return height; }

  bool called(const std::string& name) const {
    for (const auto& c : calls)
      if (c == name) return true;
    return false;
  }
  // Lines drawn after the chart was displayed.
  std::vector<Line> lines_after_chart() const {
    std::vector<Line> after;
    bool shown = false;
    size_t line = 0;
    for (const auto& c : calls) {
      if (c == "DisplayChart") shown = true;
      if (c == "DrawLine") {
        if (shown) after.push_back(lines[line]);
        ++line;
      }
    }
    return after;
  }
  // y of series s (from 1), rows 1..rows of the registered data.
  std::vector<double> ys(int32_t s) const {
    std::vector<double> v;
    for (int32_t row = 1; row < data.rows(); ++row) v.push_back(data.at(2 * s - 1, row));
    return v;
  }
  std::vector<double> xs(int32_t s) const {
    std::vector<double> v;
    for (int32_t row = 1; row < data.rows(); ++row) v.push_back(data.at(2 * s - 2, row));
    return v;
  }
};

class RepeatEditorTest : public NodeDisplayTest {
 protected:
  void SetUp() override {
    NodeDisplayTest::SetUp();
    reset_repeat_editor_state();
    util::reset_program_preferences();
    processing::current_window_set() = {};
    RepeatEditorState& e = repeat_editor_state();
    e.Grapher32_data = &data_;
    e.Grapher_res = &res_;
    e.Grapher_mx = &mx_;
    e.Grapher_electrodes = &plan_;
  }
  void TearDown() override {
    RepeatEditorState& e = repeat_editor_state();
    e.Grapher32_data = e.Grapher_res = e.Grapher_mx = e.Grapher_electrodes = nullptr;
    reset_repeat_editor_state();
    util::reset_program_preferences();
    NodeDisplayTest::TearDown();
  }

  // A column of a reading's row in a table (Null when the table holds no such row).
  kestrine::dao::Value reading_column(const std::string& table, int32_t id,
                                      const std::string& column) {
    auto rs =
        db().OpenRecordset("SELECT [" + column + "] FROM [" + table + "] WHERE ReadingID = ?",
                           kestrine::dao::RecordsetType::Snapshot, {kestrine::dao::Value(id)});
    return rs.IsEOF() ? kestrine::dao::Value() : rs.Fields(0).value();
  }
  // The node's Revised date.
  kestrine::dao::Value node_revised(int32_t node) {
    auto rs =
        db().OpenRecordset("SELECT Revised FROM [Survey Structure] WHERE ID = ?",
                           kestrine::dao::RecordsetType::Snapshot, {kestrine::dao::Value(node)});
    return rs.Fields("Revised").value();
  }
  // The actions of the audit rows, oldest first.
  std::vector<std::string> audit_actions() {
    std::vector<std::string> out;
    auto rs = db().OpenRecordset("SELECT Action FROM [Audit Table] ORDER BY ID",
                                 kestrine::dao::RecordsetType::Snapshot);
    for (; !rs.IsEOF(); rs.MoveNext()) out.push_back(rs.Fields(0).value().as_text());
    return out;
  }

  // One cell (plot point 250, level 3, line 100N) holding the readings.
  void cell(const std::vector<db::ReadingValues>& readings, int32_t survey_type = 1,
            int32_t data_type = 1) {
    const int32_t n = static_cast<int32_t>(readings.size());
    v().loaded_survey_type = v().display_survey_type = survey_type;
    v().loaded_data_type = data_type;
    v().display_plot_points = {0, 250};
    v().display_levels = {0, 3};
    v().plot_point_count = v().level_count = 1;
    v().display_readings = {db::ReadingValues{}};
    v().display_readings.insert(v().display_readings.end(), readings.begin(), readings.end());
    v().display_reading_count = n;
    v().cell_reading_range.resize(1, 1, 2, 0);
    v().cell_reading_range(1, 1, 1) = n > 0 ? 1 : -1;
    v().cell_reading_range(1, 1, 2) = n > 0 ? n : -1;
    v().current_plot_point = v().current_level = 1;
    v().selected_rx_lines = {"100N ", ""};
    v().selected_tx_lines = {" 50E", ""};
    v().decay_graph_valid = false;
  }
  static db::ReadingValues repeat(double res, double mx = 10, int32_t id = 1) {
    db::ReadingValues r;
    r.UseReading = r.UseRes = r.UseIP = -1;
    r.ReadingID = id;
    r.SurveyType = 1;
    r.ApparentResistivity = res;
    r.Mx = mx;
    return r;
  }
  // A frequency-domain repeat: frequencies f, phases (mrad) and magnitudes.
  static db::ReadingValues frequencies(const std::vector<float>& f, const std::vector<float>& phase,
                                       const std::vector<float>& magnitude, int32_t set = 1) {
    db::ReadingValues r = repeat(100);
    r.DataType = 2;
    r.TimeWindows = set;
    r.NumSamples = static_cast<int32_t>(f.size());
    r.ReadingData.resize(r.NumSamples);
    for (int32_t i = 1; i <= r.NumSamples; ++i) {
      const size_t j = static_cast<size_t>(i - 1);
      r.ReadingData.at(1, i) = f[j];
      r.ReadingData.at(2, i) = 1;
      r.ReadingData.at(3, i) = r.ReadingData.at(5, i) = phase[j];
      r.ReadingData.at(4, i) = r.ReadingData.at(6, i) = magnitude[j];
    }
    return r;
  }
  // A time-domain decay on window set `set`: windows at 100, 200, ... ms, 100 wide.
  static db::ReadingValues decay(const std::vector<float>& values, int32_t set = 1) {
    db::ReadingValues r = repeat(100);
    r.TimeWindows = set;
    r.NumSamples = static_cast<int32_t>(values.size());
    r.ReadingData.resize(r.NumSamples);
    for (int32_t i = 1; i <= r.NumSamples; ++i) {
      r.ReadingData.at(1, i) = 100.0f * static_cast<float>(i);
      r.ReadingData.at(2, i) = 100;
      for (int c : {3, 4, 5, 6}) r.ReadingData.at(c, i) = values[static_cast<size_t>(i - 1)];
    }
    return r;
  }
  // Stores a window set and returns its ID; the shared recordset is opened afresh.
  int32_t store_windows(const std::vector<float>& centres, const std::vector<float>& widths) {
    auto rs = db().OpenRecordset("SELECT * FROM [Output Time Windows]",
                                 kestrine::dao::RecordsetType::Dynaset);
    rs.AddNew();
    processing::TimeWindowSet set;
    set.Name = "set " + std::to_string(++stored_sets_);
    set.NumWindows = static_cast<int32_t>(centres.size());
    set.Windows = centres;
    set.Widths = widths;
    processing::write_window_row(rs, set);
    const int32_t id = rs.Fields("ID").value().as_long();
    db::close_table_recordset(survey().time_windows);
    db::open_table_recordset(survey(), survey().time_windows,
                             "SELECT * FROM [Output Time Windows]");
    return id;
  }

  RepeatEditorState& e() { return repeat_editor_state(); }
  util::ProgramPreferences& prefs() { return util::program_preferences(); }

  RecordingGraph data_, res_, mx_, plan_;
  int32_t stored_sets_ = 0;
};

}  // namespace orvex::display::testing
