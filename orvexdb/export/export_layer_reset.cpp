#include "export/export_layer_reset.h"

#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/twod/section_geometry.h"
#include "export/twod/twod_export_state.h"

namespace orvex {

// The output window's program-wide values (its error switches among them), the form's
// mesh editor slot, the reading selection, the 2-D export's window choices and the
// section grid calls.
void reset_export_layer() {
  output::reset_output_window_state();
  output::reset_output_writer_hooks();
  output::reset_twod_export_state();
  output::reset_section_grid_hooks();
}

}  // namespace orvex
