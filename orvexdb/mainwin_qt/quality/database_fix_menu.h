// The database-wide fixes in the main window's "Database" menu.
#pragma once

class QMenu;
class QObject;

namespace orvex::mainwin_qt {

// Adds the line-number, remote-electrode, unit and depth fixes to `database_menu`; their
// actions live as long as `owner`.
void add_database_fix_items(QMenu* database_menu, QObject* owner);

}  // namespace orvex::mainwin_qt
