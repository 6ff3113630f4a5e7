#include "processing/processing_state.h"

namespace orvex::processing {

ProcessingState& processing_state() {
  static ProcessingState state;
  return state;
}

void reset_processing_state() { processing_state() = ProcessingState{}; }

}  // namespace orvex::processing
