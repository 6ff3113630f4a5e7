// The decay editor under test: a cell of stored repeats with their working copy, drawn in
// the recording repeat graph, panels that record what the editor invalidates, the
// scripted prompt and a recording table of the reading editor's commands.
#pragma once

#include "../support/repeat_editor_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "display/decay/decay_edit_state.h"
#include "display/decay/decay_point_edit.h"
#include "display/repeats/repeat_details.h"
#include "display/decay/decay_graph.h"
#include "display/repeats/repeat_series.h"
#include "util/dates/date_text.h"
#include "processing/nodes/working_copy.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orvex::display::testing {

// A pseudosection panel with a colour index, recording what the editor asks of it.
class EditorPanel final : public PanelApi {
 public:
  void set_enabled(bool on) override { enabled = on; }
  void set_pseudosection_display_scale() override {}
  void ClearPsueodosectionDisplay() override {}
  void set_doApplyMask(bool) override {}
  void update_pseudosection_display(bool update_grid, int32_t, int32_t, int32_t& ierr) override {
    updates.push_back(update_grid);
    ierr = 0;
  }
  int32_t colour_section() const override { return 0; }
  void get_display_index_and_range(int32_t& index, float& lo, float& hi) override {
    index = colour_index;
    lo = 0;
    hi = 1;
  }
  bool is_enabled() const override { return enabled; }
  int32_t CurrentColourIndex() const override { return colour_index; }
  void invalidate_drawings() override { ++invalidated; }

  bool enabled = true;
  int32_t colour_index = 0;
  int32_t invalidated = 0;
  std::vector<bool> updates;
};

class DecayEditTest : public RepeatEditorTest {
 protected:
  void SetUp() override {
    RepeatEditorTest::SetUp();
    reset_decay_edit_state();
    display_controls().panels = {&panel_[0], &panel_[1]};
    s().panel_count = 2;
    db::open_audit_recordset(survey());
    // The column the structure upgrade adds to every opened database.
    db().Execute("ALTER TABLE [Readings Data Table] ADD COLUMN DecayEdited BIT");
  }
  void TearDown() override {
    reset_decay_edit_state();
    db::close_audit_recordset(survey());
    RepeatEditorTest::TearDown();
  }

  // Stores one reading per decay on line 100N, opens the working copy on them and shows
  // them as the repeats of the current cell, drawn in the repeat graph.
  void repeats(const std::vector<std::vector<float>>& decays) {
    node_ = lines_[0];
    std::vector<db::ReadingValues> shown;
    ids_.clear();
    for (const auto& values : decays) {
      const int32_t id = display_reading(node_, {{"ApparentResistivity", Value(100.0)},
                                                 {"UseReading", Value(true)},
                                                 {"UseRes", Value(true)},
                                                 {"UseIP", Value(true)}});
      ids_.push_back(id);
      db::ReadingValues r = decay(values);
      r.ReadingID = id;
      r.MxStart = 150;
      r.MxEnd = 450;
      shown.push_back(r);
    }
    processing::create_current_reading_table(node_);
    db::CurrentReadingDataset& copy = db::current_reading_dataset();
    copy.recordset =
        db().OpenRecordset("SELECT * FROM [CurReading]", kestrine::dao::RecordsetType::Dynaset);
    copy.is_open = true;
    copy.is_edited = false;
    copy.node_id = node_;
    cell(shown);
    // The cell's tables, as a display load sizes them.
    int32_t windows = 0;
    for (const auto& values : decays)
      windows = std::max(windows, static_cast<int32_t>(values.size()));
    v().max_window_count = v().current_window_count = windows;
    v().cell_values.resize(1, 1, 36, 0.0f);
    v().csem_cell_count.assign(4, 0);
    v().csem_cell_values.resize(1, 1, 4, 0.0f);
    v().window_cell_counts.resize(1, 1, windows, 0);
    v().window_cell_values.resize(1, 1, windows, 0.0f);
    v().reading_cell.assign(shown.size() + 1, {0, 1, 1});
    redraw();
  }
  void redraw() {
    int32_t status = 0;
    initialise_repeat_data_list(status);
    v().decay_graph_valid = false;
    display_repeat_graph();
  }

  // A pick of point k of shown repeat g, the timer firing, then moves to yp.
  void pick(int32_t g, int32_t k) { Grapher32_data_PointSelected(1, g, 2 * g - 1, k); }
  void fire() { Timer_decay_edit_Timer(); }
  void move(double yp, int16_t shift = 0, int16_t button = 1) {
    Grapher32_data_MouseMove(button, shift, 500, 400, 1, 0, yp, -1e32, 0);
  }
  void release() { Grapher32_data_MouseUp(1, 0, 500, 400); }

  float working(int32_t index, int32_t window) {
    return v().display_readings.at(static_cast<size_t>(index)).ReadingData.at(4, window);
  }
  std::vector<float> workings(int32_t index) {
    const auto& r = v().display_readings.at(static_cast<size_t>(index));
    std::vector<float> v;
    for (int32_t i = 1; i <= r.NumSamples; ++i) v.push_back(r.ReadingData.at(4, i));
    return v;
  }
  Value stored(int32_t id, const char* column) { return reading_column("CurReading", id, column); }
  Value revised() { return node_revised(node_); }

  DecayEditState& d() { return decay_edit_state(); }
  NodeDisplayState& n() { return node_display_state(); }

  EditorPanel panel_[2];
  int32_t node_ = 0;
  std::vector<int32_t> ids_;
};

}  // namespace orvex::display::testing
