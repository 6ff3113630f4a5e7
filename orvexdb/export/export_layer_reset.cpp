#include "export/export_layer_reset.h"

#include "export/error_definitions.h"
#include "export/exchange/line_data_matrix.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/res3d_old/old_res3d_reading_table.h"
#include "export/selection/output_selection_state.h"

namespace orvex {

// The export's error definitions, the output window's program-wide values, the
// writer slots and the exchange export's line data.
void reset_export_layer() {
  output::reset_error_definitions();
  output::reset_output_window_state();
  output::reset_output_writer_hooks();
  output::reset_output_selection_state();
  output::reset_old_res3d_state();
  output::reset_exchange_state();
}

}  // namespace orvex
