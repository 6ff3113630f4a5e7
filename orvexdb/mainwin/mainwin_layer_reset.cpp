#include "mainwin/mainwin_layer_reset.h"

#include "mainwin/em_import/em_import_dialog.h"
#include "mainwin/import_menu/import_menu_services.h"
#include "mainwin/panels/display_interaction_state.h"
#include "mainwin/panels/repeat_coordinate_edit.h"
#include "mainwin/shell/shell_switches.h"
#include "mainwin/startup/startup_environment.h"
#include "mainwin/startup/startup_state.h"

namespace orvex {

// The main window's state: switches, start-up, panels and the coordinate edit.
void reset_mainwin_layer() {
  mainwin::reset_shell_switches();
  mainwin::reset_startup_environment();
  mainwin::reset_startup_state();
  mainwin::reset_display_interaction_state();
  mainwin::coord_edit_dialog() = {};
  mainwin::reset_em_import_services();
  mainwin::reset_import_menu_window();
}

}  // namespace orvex
