#include "display/current_node_revised.h"

#include "db/current_reading_dataset.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "display/node_display_state.h"
#include "util/date_text.h"

#include "dao/dao.h"

namespace orvex::display {

bool stamp_current_node_revised() {
  namespace dao = kestrine::dao;
  const int32_t id = db::current_reading_dataset().node_id;
  if (id < 1) return false;
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.structure.open)
    db::open_table_recordset(survey, survey.structure, "SELECT * FROM [Survey Structure]");
  dao::Recordset& row = survey.structure.rs;
  row.FindFirst("ID = ?", {dao::Value(id)});
  if (row.NoMatch()) return false;
  const double now = dao::now_serial();
  try {
    row.Edit();
    row.Fields("Revised") = dao::Value::date(now);
    row.Update();
  } catch (...) {
    if (row.GetEditMode() != dao::EditMode::None) row.CancelUpdate();
    throw;
  }
  display_controls().Text_revised = util::day_month_year_text(now);
  return true;
}

}  // namespace orvex::display
