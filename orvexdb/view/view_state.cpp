#include "view/view_state.h"

namespace orvex::view {

ViewState& view_state() {
  static ViewState state;
  return state;
}

void reset_view_state() { view_state() = ViewState{}; }

}  // namespace orvex::view
