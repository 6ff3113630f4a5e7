#include "display/node/node_display_state.h"

#include "display/display_revision.h"

namespace orvex::display {

NodeDisplayState& node_display_state() {
  count_display_access();
  static NodeDisplayState state;
  return state;
}

void reset_node_display_state() { node_display_state() = NodeDisplayState{}; }

}  // namespace orvex::display
