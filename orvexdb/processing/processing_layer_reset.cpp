#include "processing/processing_layer_reset.h"

#include "processing/processing_state.h"

namespace orvex {

// The processing's state.
void reset_processing_layer() {
  processing::reset_processing_state();
}

}  // namespace orvex
