// The location export entries of the main window's "Output Data" menu and of "Current
// Node" > "Output the current node".
#pragma once

class QMenu;
class QObject;

namespace orvex::mainwin_qt {

// Adds the entries; their actions live as long as `owner`. Returns the "Output the
// current node" submenu, to which the node's other outputs are added.
QMenu* add_location_export_items(QMenu* output_menu, QMenu* current_node_menu, QObject* owner);

}  // namespace orvex::mainwin_qt
