// Whether a survey node and its readings are being deleted: work on the displayed
// line's readings waits until the deletion has ended.
#pragma once

namespace orvex::display {

bool& node_deletion_in_progress();
void reset_node_deletion();

}  // namespace orvex::display
