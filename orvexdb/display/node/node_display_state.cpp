#include "display/node/node_display_state.h"

#include "display/display_revision.h"
#include "display/selection/selection_handlers.h"

namespace orvex::display {

NodeDisplayState& node_display_state() {
  count_display_access();
  static NodeDisplayState state;
  // The lists' handlers belong to the controls: they come with them.
  static const bool handlers_set = (set_selection_handlers(state.controls), true);
  (void)handlers_set;
  return state;
}

void reset_node_display_state() {
  NodeDisplayState& state = node_display_state();
  state = NodeDisplayState{};
  // The reset empties the handlers with everything else; the controls keep theirs.
  set_selection_handlers(state.controls);
}

}  // namespace orvex::display
