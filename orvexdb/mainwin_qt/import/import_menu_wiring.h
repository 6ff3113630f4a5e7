// The main window's items for the IP and location imports, the inversion data menu, the
// "IP/EM Data" output and the "Database" menu's deletions, with the dialogs those
// commands show.
#pragma once

class QAction;
class QMenu;
class QWidget;

namespace orvex::mainwin_qt {

struct ImportMenuPlaces {
  QMenu* import_menu = nullptr;       // "Import Data"
  QMenu* field_data = nullptr;        // "Import Data" > "Field Data"
  QAction* before_em_data = nullptr;  // "IP Data" goes before "EM data"
  QMenu* output_menu = nullptr;       // "Output Data"
  QMenu* database_menu = nullptr;     // "Database"
};

// Adds the items (their actions live as long as the menus) and installs the import and
// output windows over `main_window` for the commands.
void add_import_menu_items(const ImportMenuPlaces& places, QWidget* main_window);

}  // namespace orvex::mainwin_qt
