#include "mainwin/displayed_node_revised.h"

#include "db/current_reading_dataset.h"
#include "db/survey_database.h"
#include "display/node_display_state.h"
#include "util/date_text.h"

#include "dao/dao.h"

namespace orvex::mainwin {

bool stamp_displayed_node_revised() {
  db::TableRecordset& structure = db::survey_database().structure;
  const int32_t node = db::current_reading_dataset().node_id;
  if (!structure.open || node <= 0) return false;
  // Found by ID rather than trusted to stand on the node: other commands move the
  // recordset, and the wrong node must not be stamped.
  structure.rs.FindFirst("ID = ?", {kestrine::dao::Value(node)});
  if (structure.rs.NoMatch()) return false;
  const double now = kestrine::dao::now_serial();
  structure.rs.Edit();
  structure.rs.Fields("Revised") = kestrine::dao::Value::date(now);
  structure.rs.Update();
  display::display_controls().Text_revised = util::day_month_year_text(now);
  return true;
}

}  // namespace orvex::mainwin
