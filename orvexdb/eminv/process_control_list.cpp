#include "eminv/process_control_list.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"

#include "dao/dao.h"

#include <utility>

namespace orvex::eminv {

namespace dao = kestrine::dao;

namespace {

constexpr const char* kSelectLine =
    "SELECT * FROM [Process Control Table] WHERE [Line] = ? ORDER BY [Station]";
constexpr const char* kDeleteLine = "DELETE FROM [Process Control Table] WHERE [Line] = ?";

dao::Database& open_survey() {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.open) dao::raise(dao::err::ObjectClosed, "No survey database is open");
  return survey.database;
}

}  // namespace

ProcessControlList& process_control_list() {
  static ProcessControlList list;
  return list;
}

void reset_process_control_list() { process_control_list() = ProcessControlList{}; }

void get_inversion_control_list(int32_t& iAct, std::string& chline) {
  ProcessControlList& list = process_control_list();
  list.process_list_count = 0;
  dao::Database& database = open_survey();
  // The label is a bound value: an apostrophe in it selects or deletes its own rows.
  const std::vector<dao::Value> line{dao::Value(chline)};
  if (iAct == -1) {
    db::execute_kept(database, kDeleteLine, line);
    return;
  }
  dao::Recordset rs = db::open_kept(database, kSelectLine, line);
  if (rs.IsEOF()) {
    rs.Close();
    return;
  }
  rs.MoveLast();
  const auto n = static_cast<std::size_t>(rs.RecordCount());
  rs.MoveFirst();
  // Filled aside and put in place whole, so that a row that cannot be read (a Null
  // station, say) leaves no half list for a run to work through.
  ProcessControlList loaded;
  loaded.process_list_stations.assign(n + 1, 0.0);
  loaded.process_list_control_ids.assign(n + 1, 0);
  loaded.process_list_model_ids.assign(n + 1, 0);
  loaded.process_list_time_offsets.assign(n + 1, 0.0);
  loaded.process_list_amplitude_scales.assign(n + 1, 0.0);
  loaded.process_list_reject_flags.assign(n + 1, 0.0);
  std::size_t k = 0;
  for (; !rs.IsEOF() && k < n; rs.MoveNext()) {
    ++k;
    loaded.process_list_stations[k] = rs.Fields("Station").value().as_double();
    loaded.process_list_control_ids[k] = rs.Fields("ControlID").value().as_long();
    loaded.process_list_model_ids[k] = rs.Fields("InitialModelID").value().as_long();
    loaded.process_list_time_offsets[k] = rs.Fields("TimeOffset").value().as_double();
    loaded.process_list_amplitude_scales[k] = rs.Fields("AmplitudeScale").value().as_double();
    loaded.process_list_reject_flags[k] = rs.Fields("RejectMisfitIncrease").value().as_double();
  }
  rs.Close();
  loaded.process_list_count = static_cast<int32_t>(k);
  list = std::move(loaded);
}

}  // namespace orvex::eminv
