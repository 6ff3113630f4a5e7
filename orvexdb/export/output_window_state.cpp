#include "export/output_window_state.h"

namespace orvex::output {

OutputWindowState& output_window_state() {
  static OutputWindowState state;
  return state;
}

void reset_output_window_state() { output_window_state() = OutputWindowState{}; }

}  // namespace orvex::output
