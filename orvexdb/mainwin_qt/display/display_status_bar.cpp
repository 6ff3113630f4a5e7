#include "mainwin_qt/display/display_status_bar.h"

#include "display/node/node_display_state.h"

#include <QStatusBar>

#include <string>

namespace orvex::mainwin_qt {

void show_display_status(QStatusBar* bar) {
  if (!bar) return;
  const auto& panel = display::display_controls().StatusBar_display;
  std::string text;
  for (size_t i = 1; i < panel.size(); ++i) {
    if (panel[i].empty()) continue;
    if (!text.empty()) text += "   ";
    text += panel[i];
  }
  bar->showMessage(QString::fromStdString(text));
}

}  // namespace orvex::mainwin_qt
