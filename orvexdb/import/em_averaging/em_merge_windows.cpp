#include "import/em_averaging/em_merge_windows.h"

#include "db/db_helpers.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "import/em_averaging/em_average_state.h"
#include "processing/window_sets/time_window_set.h"

#include "errors/error_report.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvex::import {

using kestrine::dao::Value;

bool position_window_set_cursor(int32_t id) {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.time_windows.open)
    db::open_table_recordset(survey, survey.time_windows, "SELECT * FROM [Output Time Windows]");
  kestrine::dao::Recordset& sets = survey.time_windows.rs;
  sets.FindFirst("ID = ?", {Value(id)});
  if (!sets.NoMatch()) return true;
  // A set stored since the recordset opened is found once it is read again.
  sets.Requery();
  sets.FindFirst("ID = ?", {Value(id)});
  return !sets.NoMatch();
}

void select_em_merge_windows(int32_t& status) {
  status = -1;
  EmAverageState& s = em_average_state();
  try {
    kestrine::dao::Database& db = db::survey_database().database;
    const Value tem(db::code(db::SurveyType::Tem));
    {
      kestrine::dao::Recordset rs = db::open_kept(
          db, "SELECT Max(NumSamples) AS M FROM [Readings Data Table] WHERE SurveyType = ?", {tem});
      const Value m = rs.IsEOF() ? Value() : rs.Fields("M").value();
      s.max_tem_samples = m.is_null() ? 0 : m.as_long();
    }
    if (s.max_tem_samples <= 0) return;
    // Sets of the same sample count are taken in ID order, so the choice never depends
    // on the order the engine happens to return them in.
    kestrine::dao::Recordset ids = db::open_kept(
        db,
        "Select DISTINCT TimeWindows FROM [Readings Data Table] WHERE NumSamples = ? AND "
        "SurveyType = ? ORDER BY TimeWindows",
        {Value(s.max_tem_samples), tem});
    const Value first = ids.IsEOF() ? Value() : ids.Fields("TimeWindows").value();
    if (first.is_null())
      throw std::runtime_error("The TEM readings of " + std::to_string(s.max_tem_samples) +
                               " samples name no window set");
    const int32_t id = first.as_long();
    if (!position_window_set_cursor(id))
      throw std::runtime_error("The window set " + std::to_string(id) + " was not found");
    // Only the windows are read: a set's other columns may be empty.
    kestrine::dao::Recordset& row = db::survey_database().time_windows.rs;
    const Value count = row.Fields("NumWindows").value();
    const int32_t n = count.is_null() ? 0 : count.as_long();
    const auto list = [&](const char* column) {
      const Value v = row.Fields(column).value();
      std::optional<std::vector<float>> values =
          v.is_null() || n < 1 ? std::nullopt
                               : processing::decode_window_values(v.as_bytes(), n, false);
      if (!values)
        throw std::runtime_error("The window set " + std::to_string(id) + " is incomplete");
      return std::move(*values);
    };
    std::vector<float> centres = list("Windows");
    std::vector<float> widths = list("Widths");
    s.merge_window_set = {id, n, std::move(centres), std::move(widths)};
    status = 0;
  } catch (const std::exception& e) {
    kestrine::errors::show_error(
        "An error occurred while selecting the time windows for merging the EM data: ", e);
    status = -1;
  }
}

}  // namespace orvex::import
