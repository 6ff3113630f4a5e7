#include "display/display_state.h"

namespace orvex::display {

DisplayState& display_state() {
  static DisplayState state;
  return state;
}

void reset_display_state() { display_state() = DisplayState{}; }

}  // namespace orvex::display
