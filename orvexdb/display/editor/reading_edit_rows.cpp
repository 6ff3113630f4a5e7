#include "display/editor/reading_edit_rows.h"

#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "display/node/node_display_state.h"
#include "util/dates/date_text.h"
#include "util/util_state.h"

namespace orvex::display {

namespace dao = kestrine::dao;

dao::Recordset* working_copy_rows() {
  db::CurrentReadingDataset& copy = db::current_reading_dataset();
  if (!copy.is_open || !copy.recordset.IsOpen()) return nullptr;
  return &copy.recordset;
}

bool find_reading_row(dao::Recordset& rows, int32_t reading_id) {
  rows.FindFirst("ReadingID = ?", {dao::Value(reading_id)});
  return !rows.NoMatch();
}

double mark_node_revised() {
  const int32_t node = db::current_reading_dataset().node_id;
  if (node < 1) return 0;
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.structure.open)
    db::open_table_recordset(survey, survey.structure, "SELECT * FROM [Survey Structure]");
  dao::Recordset& row = survey.structure.rs;
  row.FindFirst("ID = ?", {dao::Value(node)});
  if (row.NoMatch()) return 0;
  const double now = dao::now_serial();
  dao::RowEdit edit(row, dao::EditMode::Edit);
  row.Fields("Revised") = dao::Value::date(now);
  edit.update();
  return now;
}

void show_node_revised(double date) {
  if (date != 0) display_controls().Text_revised = util::day_month_year_text(date);
}

bool stamp_current_node_revised() {
  const double date = mark_node_revised();
  show_node_revised(date);
  return date != 0;
}

void audit_readings_change(std::string_view action) {
  db::append_audit_record("Readings Data Table", util::util_state().user_name, action);
}

ReadingEditTransaction::ReadingEditTransaction()
    : kestrine::dao::Transaction(db::survey_database().database) {}

}  // namespace orvex::display
