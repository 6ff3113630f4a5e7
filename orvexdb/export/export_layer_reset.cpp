#include "export/export_layer_reset.h"

#include "export/error_definitions.h"
#include "export/exchange/line_data_matrix.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/res3d_old/old_res3d_reading_table.h"
#include "export/res3d/res3d_export_state.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/section_geometry.h"
#include "export/twod/twod_export_state.h"

namespace orvex {

// The export's error definitions, the output window's program-wide values, the
// writer slots, the exchange export's line data and the 2-D export's run values.
void reset_export_layer() {
  output::reset_error_definitions();
  output::reset_output_window_state();
  output::reset_output_writer_hooks();
  output::reset_output_selection_state();
  output::reset_exchange_state();
  output::reset_twod_export_state();
  output::reset_section_grid_hooks();
}

}  // namespace orvex
