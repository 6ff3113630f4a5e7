// Menu entries of one array: each action carries its index, and one handler receives it.
#pragma once

#include <functional>
#include <vector>

class QMenu;
class QObject;

namespace orvex::mainwin_qt {

// Adds an action per caption, named `name`, with the property "Index"; the actions live as
// long as `owner`.
void add_indexed_items(QMenu* menu, QObject* owner, const char* name,
                       const std::vector<const char*>& captions,
                       const std::function<void(int)>& handler);

}  // namespace orvex::mainwin_qt
