#include "program/program_state.h"

#include "commands/commands_layer_reset.h"
#include "db/db_layer_reset.h"
#include "dbmaint/dbmaint_layer_reset.h"
#include "display/display_layer_reset.h"
#include "eminv/eminv_layer_reset.h"
#include "export/export_layer_reset.h"
#include "geometry/geometry_layer_reset.h"
#include "import/import_layer_reset.h"
#include "mainwin/mainwin_layer_reset.h"
#include "processing/processing_layer_reset.h"
#include "util/util_layer_reset.h"
#include "view/view_layer_reset.h"

namespace orvex {

// Each area resets its own state; they run from the top area down, so that no state is
// reset while one above it may still refer to it, and the survey database closes before
// the layers below it (which closing still uses). The area test programs run the same
// calls for the areas they link, in the same order.
void reset_program_state() {
  reset_mainwin_layer();
  reset_commands_layer();
  reset_import_layer();
  reset_export_layer();
  reset_display_layer();
  reset_dbmaint_layer();
  reset_eminv_layer();
  reset_processing_layer();
  reset_geometry_layer();
  reset_view_layer();
  reset_db_layer();
  reset_util_layer();
}

}  // namespace orvex
