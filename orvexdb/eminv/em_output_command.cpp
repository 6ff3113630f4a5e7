#include "eminv/em_output_command.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"

#include "prompt/prompt.h"

namespace orvex::eminv {

bool emlayer_output_may_open() {
  if (db::current_reading_dataset().node_id <= 0) return false;
  db::TableRecordset& controls = db::survey_database().inversion_control;
  if (controls.open) {
    // Rows stored by statements since the recordset opened count too.
    controls.rs.Requery();
    if (!controls.rs.IsEOF()) return true;
  }
  kestrine::prompt::message_box("There are no control parameters defined");
  return false;
}

}  // namespace orvex::eminv
