#include "commands/commands_layer_reset.h"

#include "commands/edit_field_table.h"
#include "commands/main_window_services.h"
#include "commands/node_commands_state.h"
#include "commands/quality_commands_state.h"
#include "commands/shell_services.h"

namespace orvex {

// The node commands' state and the window's service tables.
void reset_commands_layer() {
  commands::reset_node_commands_state();
  commands::reset_quality_commands_state();
  commands::reset_main_window_services();
  commands::reset_shell_state();
  commands::reset_edit_field_table();
}

}  // namespace orvex
