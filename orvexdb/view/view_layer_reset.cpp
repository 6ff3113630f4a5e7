#include "view/view_layer_reset.h"

#include "view/view_state.h"

namespace orvex {

// What is on display: the view model.
void reset_view_layer() { view::reset_view_state(); }

}  // namespace orvex
