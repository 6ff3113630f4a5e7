// The reading editor's commands under test: line 100N shown with its readings in one
// cell (plot point 100, depth 10), the working copy open, the repeats listed, the audit
// table open, and the editor's command table and dialog hooks empty until a test fills
// them.
#pragma once

#include "repeat_editor_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "display/decay/decay_commands.h"
#include "display/decay/decay_edit_state.h"
#include "display/repeats/repeat_details.h"
#include "processing/decay/decay_matrix.h"
#include "util/dates/date_text.h"
#include "util/util_state.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace orvex::display::testing {

class ReadingEditTest : public RepeatEditorTest {
 protected:
  void SetUp() override {
    RepeatEditorTest::SetUp();
    reset_decay_edit_state();
    decay_command_services() = {};
    db::open_audit_recordset(survey());
    util::util_state().user_name = "tester";
    node_ = lines_[0];
    // The structure upgrade of an opened file adds the decay's edit flag.
    db().Execute("ALTER TABLE [Readings Data Table] ADD COLUMN DecayEdited YESNO");
  }
  void TearDown() override {
    decay_command_services() = {};
    reset_decay_edit_state();
    RepeatEditorTest::TearDown();
  }

  // The decay of windows centred at 100, 200, ... ms, 100 wide, working and unedited
  // values v (the second working value too).
  static processing::DecayMatrix windows(const std::vector<float>& v) {
    processing::DecayMatrix m;
    m.resize(static_cast<int32_t>(v.size()));
    for (int32_t i = 1; i <= m.windows(); ++i) {
      m.at(1, i) = 100.0f * static_cast<float>(i);
      m.at(2, i) = 100;
      for (int value : {4, 5, 6}) m.at(value, i) = v[static_cast<size_t>(i - 1)];
    }
    return m;
  }
  // A used reading of line 100N with the decay and the columns given.
  int32_t add_repeat(const processing::DecayMatrix& decay, Columns columns = {}) {
    Columns all{{"UseRes", Value(-1)},
                {"UseIP", Value(-1)},
                {"DataMask", Value(0)},
                {"NumSamples", Value(decay.windows())},
                {"MxStart", Value(150.0f)},
                {"MxEnd", Value(450.0f)},
                {"TotalChargeability", Value(5.0f)},
                {"PrimaryVoltage", Value(100.0f)},
                {"SamplesPerSecond", Value(0.0f)},
                {"TimeWindows", Value(0)}};
    if (decay.windows() > 0)
      all.emplace_back("ReadingData", Value(processing::encode_decay(decay)));
    for (auto& c : columns) all.push_back(c);
    const int32_t id = display_reading(node_, all);
    ids_.push_back(id);
    return id;
  }
  // Shows the line and lists the repeats of its only cell; repeat 1 is current.
  void show_cell() {
    show(3);
    int32_t status = 0;
    initialise_repeat_data_list(status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(v().repeat_count, static_cast<int32_t>(ids_.size()));
    v().current_repeat = 1;
    db::current_reading_dataset().is_edited = false;
    refreshes_.clear();
    prompt_->clear();
  }
  // The display reading of repeat position i.
  db::ReadingValues& rep(int32_t i) {
    return v().display_readings.at(
        static_cast<size_t>(v().repeat_list.at(static_cast<size_t>(i))[1]));
  }
  int32_t repeat_id(int32_t i) { return v().repeat_list.at(static_cast<size_t>(i))[2]; }

  Value stored(int32_t id, const std::string& column) {
    return reading_column("CurReading", id, column);
  }
  bool stored_row(int32_t id) {
    auto rs = db().OpenRecordset("SELECT ReadingID FROM [CurReading] WHERE ReadingID = ?",
                                 kestrine::dao::RecordsetType::Snapshot, {Value(id)});
    return !rs.IsEOF();
  }
  processing::DecayMatrix stored_decay(int32_t id) {
    processing::DecayMatrix m;
    const Value blob = stored(id, "ReadingData");
    const Value n = stored(id, "NumSamples");
    if (!blob.is_null()) processing::decode_decay(blob.as_bytes(), n.as_long(), m);
    return m;
  }
  Value revised() { return node_revised(node_); }
  void clear_revised() {
    db().Execute("UPDATE [Survey Structure] SET Revised = NULL WHERE ID = ?", {Value(node_)});
    c().Text_revised.clear();
  }
  // A row of the working copy that the display still shows is removed underneath it.
  void drop_stored_row(int32_t id) {
    db().Execute("DELETE FROM [CurReading] WHERE ReadingID = ?", {Value(id)});
  }
  static std::string id_text(int32_t id) { return std::to_string(id); }
  // Makes the file refuse the changes the trigger names, as a locked or damaged row
  // would: the statement goes to the file beside the program's own connection, since
  // the program's SQL has no triggers.
  void add_trigger(const std::string& sql) { orvex::db::testing::run_on_file(survey().path, sql); }

  int32_t node_ = 0;
  std::vector<int32_t> ids_;
};

}  // namespace orvex::display::testing
