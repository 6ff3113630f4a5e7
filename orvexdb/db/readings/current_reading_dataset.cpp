#include "db/readings/current_reading_dataset.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"

#include "dao/layer_state.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <array>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvex::db {

namespace {

using kestrine::dao::Value;

// The columns whose change makes a left-over copy worth applying: the edited flags and
// results, and the decay with its edit flag (an edited decay is an edit too).
constexpr std::array<const char*, 11> kComparedColumns = {
    "DataMask",        "UseReading",          "UseRes",     "UseIP",
    "GeometricFactor", "ApparentResistivity", "Mx",         "ApparentResistivityError",
    "MxError",         "ReadingData",         "DecayEdited"};

bool differs(const Value& a, const Value& b) {
  if (a.is_null() || b.is_null()) return false;  // Null against anything: unchanged
  return !(a == b);
}

// The compared columns the copy has (files before the structure upgrade lack
// DecayEdited).
std::vector<std::string> compared_columns(kestrine::dao::Recordset& copy) {
  std::vector<std::string> present;
  for (const char* column : kComparedColumns)
    for (int i = 0; i < copy.FieldCount(); ++i)
      if (copy.Fields(i).name() == column) {
        present.emplace_back(column);
        break;
      }
  return present;
}

// The reading ID and the compared columns of the rows of `from`, read in one pass: the
// engine's values as a dynaset gives them, a row at a time (a snapshot would hold every
// row at once, beside the stored rows' values kept for the comparison).
kestrine::dao::Recordset compared_rows(kestrine::dao::Database& db, const std::string& from,
                                       const std::vector<std::string>& columns) {
  std::string sql = "SELECT ReadingID";
  for (const std::string& column : columns) sql += ", " + bracketed_name(column);
  sql += " FROM " + from;
  kestrine::dao::layer_state().current_sql = sql;
  return db.OpenRecordset(sql, kestrine::dao::RecordsetType::ForwardOnly);
}

bool copy_differs(kestrine::dao::Database& db, kestrine::dao::Recordset& copy, int32_t node) {
  const std::string id = std::to_string(node);
  long stored_count = 0;
  {
    auto count = open_kept(db,
                           "SELECT COUNT([Readings Data Table].ReadingID) as NumCur From "
                           "[Readings Data Table] WHERE Owner = " +
                               id + ";");
    stored_count = count.Fields("NumCur").value().as_long();
    count.Close();
  }
  if (copy.RecordCount() != stored_count) return true;
  const std::vector<std::string> columns = compared_columns(copy);
  const int compared = static_cast<int>(columns.size());
  // The stored rows read once, by their reading ID (the first row of an ID, as a search
  // from the start would find it): a search per copied row made a large node's check
  // quadratic.
  std::unordered_map<int32_t, std::vector<Value>> stored_values;
  {
    auto stored = compared_rows(db, "[Readings Data Table] WHERE Owner = " + id, columns);
    for (; !stored.IsEOF(); stored.MoveNext()) {
      const Value reading = stored.Fields(0).value();
      if (reading.is_null()) continue;
      auto [row, added] = stored_values.try_emplace(reading.as_long());
      if (!added) continue;
      row->second.reserve(columns.size());
      for (int k = 1; k <= compared; ++k) row->second.push_back(stored.Fields(k).value());
    }
    stored.Close();
  }
  auto copied = compared_rows(db, "[CurReading]", columns);
  for (; !copied.IsEOF(); copied.MoveNext()) {
    const auto row = stored_values.find(copied.Fields(0).value().as_long());
    if (row == stored_values.end()) return true;
    for (int k = 1; k <= compared; ++k)
      if (differs(copied.Fields(k).value(), row->second[static_cast<size_t>(k - 1)])) return true;
  }
  return false;
}

bool node_exists(kestrine::dao::Database& db, int32_t node) {
  auto rs = open_kept(
      db, "SELECT COUNT(*) AS N FROM [Survey Structure] WHERE ID = " + std::to_string(node) + ";");
  const bool found = rs.Fields("N").value().as_long() > 0;
  rs.Close();
  return found;
}

std::uint64_t generation = 0;

}  // namespace

std::uint64_t working_copy_generation() { return generation; }

CurrentReadingDataset& current_reading_dataset() {
  static CurrentReadingDataset copy;
  return copy;
}

void reset_current_reading_dataset() {
  ++generation;
  CurrentReadingDataset& c = current_reading_dataset();
  if (c.recordset.IsOpen()) c.recordset.Close();
  c = CurrentReadingDataset{};
}

int16_t cur_reading_table_exists() {
  bool found = false;
  kestrine::debuglog::ignore_failure("a database that cannot be read has no working copy", [&] {
    kestrine::dao::Database& database = survey_database().database;
    // A read-only survey's copy is the connection's own: a [CurReading] in the file is
    // the working copy of the program that has the survey open to change it.
    if (database.ReadOnly()) {
      found = database.HoldsOwnTable("CurReading");
      return;
    }
    kestrine::dao::TableDefs& defs = database.GetTableDefs();
    defs.Refresh();
    for (int i = 0; i < defs.Count() && !found; ++i) found = defs[i].Name() == "CurReading";
  });
  return found ? -1 : 0;
}

bool store_current_reading_dataset() {
  CurrentReadingDataset& c = current_reading_dataset();
  if (!(c.is_open && c.node_id > 0 && c.is_edited)) {
    c.is_edited = false;
    return true;
  }
  SurveyDatabase& survey = survey_database();
  kestrine::dao::Database& db = survey.database;
  const bool readings_open = survey.readings.open;
  int stage = 0;
  try {
    if (readings_open && survey.readings.rs.IsOpen()) survey.readings.rs.Close();
    // Both statements or neither: a delete without its insert would lose the node.
    kestrine::dao::Transaction transaction(db);
    stage = 1;
    execute_kept(
        db, "DELETE * FROM [Readings Data Table] WHERE Owner = " + std::to_string(c.node_id) + ";");
    stage = 2;
    execute_kept(db, "INSERT INTO [Readings Data Table] SELECT * FROM [CurReading];");
    transaction.commit();
  } catch (const std::exception& e) {
    kestrine::errors::show_error(
        "An error occurred while storing the current reading dataset in the database at stage " +
            std::to_string(stage) + " : ",
        e);
    if (readings_open) reopen_readings_recordset();
    return false;
  }
  if (readings_open) reopen_readings_recordset();
  c.is_edited = false;
  return true;
}

void close_current_reading_dataset() {
  ++generation;
  CurrentReadingDataset& c = current_reading_dataset();
  int stage = 0;
  try {
    if (c.is_open) {
      stage = 1;
      // The copy holds the only full version of the node's edits until stored.
      if (!store_current_reading_dataset()) return;
    }
    if (c.recordset.IsOpen()) {
      stage = 2;
      c.recordset.Close();
      stage = 3;
      c.recordset = kestrine::dao::Recordset();
    }
    c.is_open = false;
    if (cur_reading_table_exists() != 0) {
      kestrine::dao::Database& db = survey_database().database;
      execute_kept(db, "DROP TABLE [CurReading]");
      db.GetTableDefs().Refresh();
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error(
        "An error occurred while closing the current reading dataset at stage " +
            std::to_string(stage) + " : ",
        e);
  }
}

void check_pending_edits() {
  CurrentReadingDataset& c = current_reading_dataset();
  try {
    kestrine::dao::Database& db = survey_database().database;
    c.node_id = c.recordset.Fields("Owner").value().as_long();
    const bool changed = copy_differs(db, c.recordset, c.node_id);
    c.is_open = false;
    c.is_edited = false;
    if (changed) {
      if (!node_exists(db, c.node_id)) {
        // Written back, the rows would belong to no node and be deleted at the next open.
        kestrine::prompt::message_box(
            "There are unsaved data edits, but their survey line no longer exists. The edits "
            "cannot be applied and are discarded.");
      } else if (kestrine::prompt::message_box(
                     "There are unsaved data edits. Do you wish to apply them?", {},
                     kestrine::prompt::Buttons::YesNo) == kestrine::prompt::Answer::Yes) {
        c.is_open = true;
        c.is_edited = true;
      }
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while checking the pending database changes: ",
                                 e);
    return;
  }
  close_current_reading_dataset();
}

void handle_left_over_working_copy() {
  if (cur_reading_table_exists() == 0) return;
  CurrentReadingDataset& c = current_reading_dataset();
  try {
    c.recordset = open_kept(survey_database().database, "SELECT * FROM [CurReading]");
    if (c.recordset.IsEOF()) {
      c.recordset.Close();
    } else {
      c.recordset.MoveLast();
      if (c.recordset.RecordCount() > 0) check_pending_edits();
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while checking the pending database changes: ",
                                 e);
  }
  if (c.is_edited) return;  // the write-back failed: the copy stays for another try
  if (c.recordset.IsOpen()) c.recordset.Close();
  c.is_open = false;
  ++generation;
  if (cur_reading_table_exists() != 0) {
    try {
      execute_kept(survey_database().database, "DROP TABLE [CurReading]");
      survey_database().database.GetTableDefs().Refresh();
    } catch (const std::exception& e) {
      kestrine::errors::show_error(
          "An error occurred while closing the current reading dataset at stage 0 : ", e);
    }
  }
}

}  // namespace orvex::db
