#include "mainwin_qt/database/location_export_menu.h"

#include "mainwin/exports/location_export.h"

#include <QAction>
#include <QMenu>

namespace orvex::mainwin_qt {

namespace {

template <typename Captions, typename Handler>
void add_indexed_items(QMenu* menu, QObject* owner, const char* name, const Captions& captions,
                       Handler handler) {
  int index = 0;
  for (const char* caption : captions) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("Index", index);
    QObject::connect(action, &QAction::triggered, owner, [handler, index] { handler(index); });
    ++index;
  }
}

}  // namespace

QMenu* add_location_export_items(QMenu* output_menu, QMenu* current_node_menu, QObject* owner) {
  if (output_menu != nullptr)
    add_indexed_items(output_menu, owner, "menu_output_electrodes", mainwin::kOutputElectrodeItems,
                      [](int i) { mainwin::menu_output_electrodes(i); });
  if (current_node_menu == nullptr) return nullptr;
  QMenu* node_output = current_node_menu->addMenu(QStringLiteral("Output the current node"));
  node_output->setObjectName(QStringLiteral("menu_output_current_node"));
  add_indexed_items(node_output, owner, "menu_export_current_node", mainwin::kCurrentNodeOutputItems,
                    [](int i) { mainwin::menu_export_current_node(i); });
  return node_output;
}

}  // namespace orvex::mainwin_qt
