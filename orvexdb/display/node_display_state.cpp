#include "display/node_display_state.h"

namespace orvex::display {

NodeDisplayState& node_display_state() {
  static NodeDisplayState state;
  return state;
}

void reset_node_display_state() { node_display_state() = NodeDisplayState{}; }

}  // namespace orvex::display
