// The main window's status bar StatusBar_display: the panels the display keeps
// (display_controls().StatusBar_display), shown side by side.
#pragma once

class QStatusBar;

namespace orvex::mainwin_qt {

void show_display_status(QStatusBar* bar);

}  // namespace orvex::mainwin_qt
