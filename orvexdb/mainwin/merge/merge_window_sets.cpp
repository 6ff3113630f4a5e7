#include "mainwin/merge/merge_run.h"

#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/row_copy/reading_copy_state.h"
#include "import/readers/database/older_database_reader.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_match.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;
using dao::Value;

// The open database's sets, read afresh: a set stored by a statement since the view was
// opened must be matched too, not added a second time.
dao::Recordset& open_window_sets() {
  db::SurveyDatabase& survey = db::survey_database();
  if (survey.time_windows.open)
    survey.time_windows.rs.Requery();
  else
    db::open_table_recordset(survey, survey.time_windows, "SELECT * FROM [Output Time Windows]");
  return survey.time_windows.rs;
}

float single_or(const Value& v, float fallback) { return v.is_null() ? fallback : v.as_single(); }

// The set of one incoming row; a block shorter than its count gives no usable set.
bool read_incoming_set(dao::Recordset& rs, processing::TimeWindowSet& set) {
  const Value name = rs.Fields("Name").value();
  set.Name = name.is_null() ? std::string() : name.as_text();
  set.MxStart = single_or(rs.Fields("MxStart").value(), 0);
  set.MxEnd = single_or(rs.Fields("MxEnd").value(), 0);
  set.FirstDelay = single_or(rs.Fields("FirstDelay").value(), 0);
  const Value count = rs.Fields("NumWindows").value();
  set.NumWindows = count.is_null() ? 0 : count.as_long();
  if (set.NumWindows <= 0) return false;
  const Value windows = rs.Fields("Windows").value();
  const Value widths = rs.Fields("Widths").value();
  if (windows.kind() != dao::ValueKind::Binary || widths.kind() != dao::ValueKind::Binary)
    return false;
  auto centres = processing::decode_window_values(windows.as_bytes(), set.NumWindows, false);
  auto sizes = processing::decode_window_values(widths.as_bytes(), set.NumWindows, false);
  if (!centres || !sizes) return false;
  processing::set_windows(set, std::move(*centres), std::move(*sizes));
  return true;
}

// The reading copy's map for incoming IDs 1 to `largest`: 0 until a set is matched.
std::vector<int32_t>& fresh_map(int32_t largest) {
  std::vector<int32_t>& map = dbmaint::reading_copy_state().window_set_id_map;
  map.assign(static_cast<size_t>(largest > 0 ? largest : 0) + 1, 0);
  return map;
}

void merge_current_format_sets(MergeRun& run) {
  int32_t largest = 0;
  {
    auto rs = run.incoming.OpenRecordset("SELECT MAX(ID) as MaxID FROM [Output Time Windows]",
                                         dao::RecordsetType::Snapshot);
    const Value max_id = rs.Fields("MaxID").value();
    largest = max_id.is_null() ? 0 : max_id.as_long();
  }
  std::vector<int32_t>& map = fresh_map(largest);
  run.log.start_stage("copy the time windows ");
  dao::Recordset& open_sets = open_window_sets();
  auto rs = run.incoming.OpenRecordset("SELECT * FROM [Output Time Windows] ORDER BY ID",
                                       dao::RecordsetType::Snapshot);
  processing::TimeWindowSet& set = processing::current_window_set();
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const int32_t id = rs.Fields("ID").value().as_long();
    int32_t mapped = -1;
    if (read_incoming_set(rs, set)) {
      int32_t status = 0;
      const int32_t found = processing::match_time_windows(0, open_sets, status);
      if (status == 0 && found > 0) mapped = found;
    }
    if (id > 0 && static_cast<size_t>(id) < map.size()) map[static_cast<size_t>(id)] = mapped;
    if (mapped < 0)
      run.log.write_line("The window set " + set.Name + " (ID " + std::to_string(id) +
                         ") was refused: its readings are stored without a window set");
  }
}

// The one window definition of an older file: widths from its ordinate table, windows
// following each other from the first delay.
void merge_older_format_set(MergeRun& run) {
  std::vector<int32_t>& map = fresh_map(1);
  auto rs = run.incoming.OpenRecordset("SELECT * FROM [Readings Ordinate Table]",
                                       dao::RecordsetType::Snapshot);
  import::OlderWindowDefinition older;
  import::read_corvel_ordinates(rs, older);
  run.older_first_width = older.first_width;
  processing::TimeWindowSet& set = processing::current_window_set();
  set = processing::TimeWindowSet{};
  set.Name = "Corvel windows";
  set.MxStart = older.mx_start;
  set.MxEnd = older.mx_end;
  const auto& v = older.ordinates;
  const int32_t first = older.first_width, last = older.last_width;
  int32_t mapped = -1;
  if (!v.empty() && first >= 0 && last >= first && static_cast<size_t>(last + 1) < v.size()) {
    set.FirstDelay = v[static_cast<size_t>(last + 1)];
    std::vector<float> widths(v.begin() + first, v.begin() + last + 1);
    set.NumWindows = static_cast<int32_t>(widths.size());
    set.Widths = widths;
    processing::apply_centre_rule(set);
    int32_t status = 0;
    const int32_t found = processing::match_time_windows(0, open_window_sets(), status);
    if (status == 0 && found > 0) mapped = found;
  }
  map[1] = mapped;
  // The older reader takes the set of every reading from the current set.
  set.ID = mapped;
  if (mapped < 0)
    run.log.write_line(
        "The window set Corvel windows was refused: its readings are stored "
        "without a window set");
}

}  // namespace

void merge_window_sets(MergeRun& run) {
  if (run.older_format)
    merge_older_format_set(run);
  else
    merge_current_format_sets(run);
}

}  // namespace orvex::mainwin
