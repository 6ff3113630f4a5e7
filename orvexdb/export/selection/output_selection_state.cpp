#include "export/selection/output_selection_state.h"

namespace orvex::output {

OutputSelectionState& output_selection_state() {
  static OutputSelectionState state;
  return state;
}

void reset_output_selection_state() { output_selection_state() = OutputSelectionState{}; }

}  // namespace orvex::output
