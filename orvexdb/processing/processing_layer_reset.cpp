#include "processing/processing_layer_reset.h"

#include "processing/processing_state.h"
#include "processing/window_sets/window_merge.h"

namespace orvex {

// The processing's state and the base frequencies of the last window merge.
void reset_processing_layer() {
  processing::reset_processing_state();
  processing::reset_merged_second_window_centres();
}

}  // namespace orvex
