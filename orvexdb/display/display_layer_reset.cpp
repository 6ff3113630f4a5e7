#include "display/display_layer_reset.h"

#include "display/decay/decay_commands.h"
#include "display/decay/decay_edit_state.h"
#include "display/decay/decay_fit_statistics.h"
#include "display/display_state.h"
#include "display/image/image_display_state.h"
#include "display/node/node_deletion.h"
#include "display/node/node_display_state.h"
#include "display/pseudosection/panel_dots.h"
#include "display/repeats/repeat_editor_state.h"
#include "display/statistics/crossplot_state.h"

namespace orvex {

// The windows' display state and the services the display commands call.
void reset_display_layer() {
  display::reset_display_state();
  display::reset_node_display_state();
  display::reset_node_deletion();
  display::reset_crossplot_state();
  display::reset_image_display_state();
  display::reset_repeat_editor_state();
  display::reset_decay_edit_state();
  display::decay_command_services() = {};
  display::decay_fit_table().resize(0);
  display::pseudosection_dot_coverage().clear();
}

}  // namespace orvex
