#include "mainwin_qt/import/drillhole_import_menu.h"

#include "mainwin/drillholes/downhole_electrode_import.h"
#include "mainwin/drillholes/drillhole_collar_import.h"

#include <QAction>
#include <QMenu>

namespace orvex::mainwin_qt {

void add_drillhole_import_items(QMenu* import_menu, QObject* owner) {
  if (import_menu == nullptr) return;
  struct Item {
    const char* name;
    const char* caption;
    void (*run)();
  };
  for (const Item& item : {Item{"menu_import_drillhole_collars", "Drillhole Collars",
                                mainwin::menu_import_drillhole_collars},
                           Item{"menu_import_downhole_electrodes", "Downhole Electrodes",
                                mainwin::menu_import_downhole_electrodes}}) {
    QAction* action = import_menu->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    QObject::connect(action, &QAction::triggered, owner, item.run);
  }
}

}  // namespace orvex::mainwin_qt
