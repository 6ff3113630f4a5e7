#include "mainwin_qt/shell/indexed_menu_items.h"

#include <QAction>
#include <QMenu>

namespace orvex::mainwin_qt {

void add_indexed_items(QMenu* menu, QObject* owner, const char* name,
                       const std::vector<const char*>& captions,
                       const std::function<void(int)>& handler) {
  int index = 0;
  for (const char* caption : captions) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("Index", index);
    QObject::connect(action, &QAction::triggered, owner, [handler, index] { handler(index); });
    ++index;
  }
}

}  // namespace orvex::mainwin_qt
