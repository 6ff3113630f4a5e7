// Connects a pseudosection panel's events to the main window's handlers.
#pragma once

#include <cstdint>

class QStatusBar;

namespace orvex::display_qt {
class QelPseudosectionDisplay;
}

namespace orvex::mainwin_qt {

// The panel raises its events with its index; the status texts go to `status_bar`
// (when there is one).
void wire_panel_events(display_qt::QelPseudosectionDisplay& panel, int32_t index,
                       QStatusBar* status_bar);

}  // namespace orvex::mainwin_qt
