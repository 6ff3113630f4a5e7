// The reading editor's commands on the current repeat under test: stored readings of one
// line node, the node's working copy open as the display recordset, the display readings
// read from it as the display load reads them, one cell holding them, the audit table and
// the node's structure row.
#pragma once

#include "../support/repeat_editor_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "display/readings/display_reading_row.h"
#include "display/repeats/repeat_details.h"
#include "processing/nodes/working_copy.h"
#include "util/runtime/program_preferences.h"
#include "util/util_state.h"

#include <string>
#include <vector>

namespace orvex::display::testing {

class RepeatEditTest : public RepeatEditorTest {
 protected:
  void SetUp() override {
    RepeatEditorTest::SetUp();
    node_ = lines_[0];
    util::util_state().user_name = "surveyor";
    db::open_audit_recordset(survey());
  }
  void TearDown() override {
    db::close_audit_recordset(survey());
    RepeatEditorTest::TearDown();
  }

  // Writes an open working copy back and ends it, so that readings added to the node
  // afterwards are not replaced by the copy at its next write-back.
  void end_working_copy() { db::close_current_reading_dataset(); }
  // Makes the node's working copy, reads the readings `ids` from it into one cell (in
  // that order) and makes repeat `current` the current one.
  void show_cell(const std::vector<int32_t>& ids, int32_t current = 1) {
    processing::create_current_reading_table(node_);
    db::CurrentReadingDataset& copy = db::current_reading_dataset();
    copy.recordset =
        db().OpenRecordset("SELECT * FROM [CurReading]", kestrine::dao::RecordsetType::Dynaset);
    copy.is_open = true;
    copy.is_edited = false;
    std::vector<db::ReadingValues> readings;
    for (int32_t id : ids) {
      copy.recordset.FindFirst("ReadingID = ?", {Value(id)});
      bool repaired = false;
      readings.push_back(display_reading_from_row(
          copy.recordset, 1, util::program_preferences().mx_window(), repaired));
    }
    cell(readings, readings.empty() ? 1 : readings.front().SurveyType);
    // The cell's tables, as a display load sizes them: the commands average the cell
    // again once they changed a repeat.
    v().cell_values.resize(1, 1, 36, 0.0f);
    v().csem_cell_count.assign(4, 0);
    v().csem_cell_values.resize(1, 1, 4, 0.0f);
    v().reading_cell.assign(readings.size() + 1, {0, 1, 1});
    int32_t status = 0;
    initialise_repeat_data_list(status);
    v().current_repeat = current;
    db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
  }
  // A column of the reading's row in the working copy or in the stored table.
  Value copied(int32_t id, const std::string& column) {
    return reading_column("CurReading", id, column);
  }
  Value stored(int32_t id, const std::string& column) {
    return reading_column("Readings Data Table", id, column);
  }
  Value revised() { return node_revised(node_); }
  std::vector<std::string> audit_actions() {
    std::vector<std::string> actions;
    auto rs =
        db().OpenRecordset("SELECT Action, TableName, EditedBy FROM [Audit Table] ORDER BY 1");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      EXPECT_EQ(rs.Fields("TableName").value().as_text(), "Readings Data Table");
      EXPECT_EQ(rs.Fields("EditedBy").value().as_text(), "surveyor");
      actions.push_back(rs.Fields("Action").value().as_text());
    }
    return actions;
  }
  // The display reading of repeat k of the cell.
  db::ReadingValues& shown_reading(int32_t k) {
    return v().display_readings.at(
        static_cast<size_t>(v().repeat_list.at(static_cast<size_t>(k))[1]));
  }

  int32_t node_ = 0;
};

}  // namespace orvex::display::testing
