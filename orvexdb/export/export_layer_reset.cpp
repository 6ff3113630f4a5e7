#include "export/export_layer_reset.h"

#include "export/error_definitions.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/res3d/res3d_export_state.h"
#include "export/selection/output_selection_state.h"

namespace orvex {

// The export's error definitions, the output window's program-wide values and the
// writer slots.
void reset_export_layer() {
  output::reset_error_definitions();
  output::reset_output_window_state();
  output::reset_output_writer_hooks();
  output::reset_output_selection_state();
  output::reset_res3d_export_state();
}

}  // namespace orvex
