#include "eminv/eminv_layer_reset.h"

#include "eminv/em_inversion_state.h"

namespace orvex {

// The EM inversion records, output options and section grid record.
void reset_eminv_layer() {
  eminv::reset_em_inversion_state();
}

}  // namespace orvex
