// The count of the times the display's state (the node display state with the window's
// controls, and the decay editor's state) was handed out. Whatever changes that state
// reaches it through those two accessors, so a window that shows it follows the data by
// bringing its widgets up to date whenever the count moved since it last looked: the
// change may come from the user's input, a timer, an import or a dialog alike.
#pragma once

#include <cstdint>

namespace orvex::display {

// Never goes back, not even when the state is reset, so a window's last look stays
// comparable.
uint64_t display_revision();
// Called by the accessors of the display's state.
void count_display_access();

}  // namespace orvex::display
