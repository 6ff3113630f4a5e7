// The drillhole imports of the main window's "Import Data" menu.
#pragma once

class QMenu;
class QObject;

namespace orvex::mainwin_qt {

// Adds "Drillhole Collars" and "Downhole Electrodes" to `import_menu`; their actions
// live as long as `owner`.
void add_drillhole_import_items(QMenu* import_menu, QObject* owner);

}  // namespace orvex::mainwin_qt
