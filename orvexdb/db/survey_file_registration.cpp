#include "db/survey_file_registration.h"

#include "db/survey_database.h"
#include "db/survey_recordsets.h"

#include "dao/dao.h"
#include "dao/layer_state.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "text/null_text.h"

#include <exception>
#include <string>

namespace orvex::db {

namespace {
int32_t g_current_survey_file_id = 0;
}  // namespace

int32_t& current_survey_file_id() { return g_current_survey_file_id; }

void reset_survey_file_registration() { g_current_survey_file_id = 0; }

std::string stored_file_name(std::string_view file_name) {
  // The name is only ever a bound value, so its quotes are kept as the file has them.
  return kestrine::text::trim_api_string(file_name);
}

int32_t store_file_name(std::string_view file_name, std::string_view instrument) {
  SurveyDatabase& survey = survey_database();
  if (!survey.open) return -1;
  using kestrine::dao::Value;
  kestrine::dao::Recordset& rs = survey.data_files.rs;
  try {
    if (!survey.data_files.open)
      open_table_recordset(survey, survey.data_files, "SELECT * FROM [Survey Data Files]");
    const std::string name = stored_file_name(file_name);
    // The name goes to the engine as a bound value, never inside the criteria text.
    kestrine::dao::layer_state().current_sql = "SurveyFile = '" + name + "'";
    rs.FindFirst("SurveyFile = ?", {Value(name)});
    if (rs.NoMatch()) {
      std::string kind = kestrine::text::trim_api_string(instrument);
      if (kind.empty()) kind = "Zodude VOR";
      {
        // A half-made row is not kept.
        kestrine::dao::RowEdit row(rs, kestrine::dao::EditMode::Add);
        rs.Fields("SurveyFile") = Value(name);
        rs.Fields("Instrument") = Value(kind);
        row.update();
      }
      rs.SetBookmark(rs.LastModified());
    }
    return rs.Fields("ID").value().as_long();
  } catch (const std::exception& e) {
    // A name the column refuses is the user's to mend; any other failure (a full disk, a
    // read-only file) is told as the engine gave it.
    if (kestrine::errors::error_info(e).number == kestrine::dao::err::FieldTooSmall)
      kestrine::prompt::message_box(
          "There is a problem storing the file name in the database. Check for invalid "
          "characters.");
    else
      kestrine::errors::show_error("There is a problem storing the file name in the database: ", e);
    return -1;
  }
}

int32_t store_data_record_setup(std::string_view path, std::string_view instrument) {
  if (!survey_database().open) return -1;
  g_current_survey_file_id = store_file_name(kestrine::paths::file_name_of_path(path), instrument);
  return g_current_survey_file_id < 0 ? -1 : 0;
}

}  // namespace orvex::db
