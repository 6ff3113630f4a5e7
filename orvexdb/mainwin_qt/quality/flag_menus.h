// The window's menu items of the flag commands: "Current File" > "Set flags", "Current
// Node" > "Mask multi-dipole data", the "Database" menu's "Revert to raw decay data" and
// the "Data Flags" menu, with the data-mask window installed for the mask command.
#pragma once

class QMenu;

namespace orvex::mainwin_qt {

class DatabaseForm;

void add_flag_menu_items(DatabaseForm& form, QMenu* database_menu, QMenu* node_menu,
                         QMenu* file_menu, QMenu* data_flags_menu);

}  // namespace orvex::mainwin_qt
