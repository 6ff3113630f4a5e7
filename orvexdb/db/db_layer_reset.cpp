#include "db/db_layer_reset.h"

#include "db/em_control_cache.h"
#include "db/readings/current_reading_dataset.h"
#include "db/readings/electrode_location_index.h"
#include "db/readings/reading_records_state.h"
#include "db/schema/default_window_sets_hook.h"
#include "db/survey_database.h"
#include "db/survey_file_registration.h"

namespace orvex {

// The survey database's state. The working copy's recordset reads the database, so it
// goes first, then the database itself and what was read from it.
void reset_db_layer() {
  db::reset_current_reading_dataset();
  db::reset_survey_database();
  db::reset_reading_records();
  db::reset_survey_file_registration();
  db::reset_location_indexes();
  db::reset_default_window_sets_loader();
  db::reset_em_control_cache();
}

}  // namespace orvex
