// Stamping the node on display as changed by an edit of its working copy.
#pragma once

namespace orvex::display {

// Sets Revised of the working copy's node row in [Survey Structure] to the present time
// and shows the date in Text_revised ("dd-mmm-yyyy"); false when there is no such row.
// Database errors are raised.
bool stamp_current_node_revised();

}  // namespace orvex::display
