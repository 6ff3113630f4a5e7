#include "processing/processing_state.h"

#include "processing/window_sets/window_merge.h"

namespace orvex::processing {

ProcessingState& processing_state() {
  static ProcessingState state;
  return state;
}

void reset_processing_state() {
  processing_state() = ProcessingState{};
  merged_second_window_centres().clear();
}

}  // namespace orvex::processing
