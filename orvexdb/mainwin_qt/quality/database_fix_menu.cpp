#include "mainwin_qt/quality/database_fix_menu.h"

#include "mainwin/database/database_fixes.h"
#include "mainwin_qt/shell/indexed_menu_items.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace orvex::mainwin_qt {

void add_database_fix_items(QMenu* database_menu, QObject* owner) {
  if (database_menu == nullptr) return;
  database_menu->addSeparator();
  add_indexed_items(database_menu, owner, "menu_fix_line_numbers",
                    {"Fix Line Number Suffix using Value", "Fix Line Number Value using Suffix"},
                    [](int i) { mainwin::menu_fix_line_numbers(i); });
  QMenu* remote = database_menu->addMenu(QStringLiteral("Edit Tx Remote"));
  remote->setObjectName(QStringLiteral("menu_edit_remote_Tx"));
  add_indexed_items(remote, owner, "menu_fix_c2",
                    {"Fix Pole Tx C2 -> C1", "Fix Pole Tx C1 -> C2", "Fix Pole Tx swap C1 and C2",
                     "Enter fixed C2 coordinates", "Enter fixed Tx Line number",
                     "Fix Pole Rx P2 -> P1", "Fix Pole Rx P1 -> P2"},
                    [](int i) { mainwin::menu_fix_c2(i); });
  add_indexed_items(database_menu, owner, "menu_fix_TxI",
                    {"Convert Tx I from A to mA (multiply by 1000)",
                     "Convert Tx I from uA to mA (divide by 1000)",
                     "Convert TxI,Vp from A,V to mA,mV", "Convert Zonge SEM values",
                     "Convert Vp from V to mV", "Convert Vp from mV to V", "Scale Vp values"},
                    [](int i) { mainwin::menu_fix_TxI(i); });
  add_indexed_items(database_menu, owner, "menu_fix_depths", {"Fix depths"},
                    [](int) { mainwin::menu_fix_depths(); });
}

}  // namespace orvex::mainwin_qt
