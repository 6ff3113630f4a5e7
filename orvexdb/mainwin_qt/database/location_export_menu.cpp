#include "mainwin_qt/database/location_export_menu.h"

#include "mainwin/exports/location_export.h"
#include "mainwin_qt/shell/indexed_menu_items.h"

#include <QAction>
#include <QMenu>

namespace orvex::mainwin_qt {

QMenu* add_location_export_items(QMenu* output_menu, QMenu* current_node_menu, QObject* owner) {
  if (output_menu != nullptr)
    add_indexed_items(
        output_menu, owner, "menu_output_electrodes",
        {mainwin::kOutputElectrodeItems.begin(), mainwin::kOutputElectrodeItems.end()},
        [](int i) { mainwin::menu_output_electrodes(i); });
  if (current_node_menu == nullptr) return nullptr;
  QMenu* node_output = current_node_menu->addMenu(QStringLiteral("Output the current node"));
  node_output->setObjectName(QStringLiteral("menu_output_current_node"));
  add_indexed_items(
      node_output, owner, "menu_export_current_node",
      {mainwin::kCurrentNodeOutputItems.begin(), mainwin::kCurrentNodeOutputItems.end()},
      [](int i) { mainwin::menu_export_current_node(i); });
  return node_output;
}

}  // namespace orvex::mainwin_qt
