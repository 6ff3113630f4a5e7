#include "export/export_layer_reset.h"

#include "export/error_definitions.h"
#include "export/output_window_state.h"

namespace orvex {

// The export's error definitions and the output window's program-wide values.
void reset_export_layer() {
  output::reset_error_definitions();
  output::reset_output_window_state();
}

}  // namespace orvex
