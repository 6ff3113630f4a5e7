#include "eminv/em_inversion_state.h"

namespace orvex::eminv {

EmInversionState& em_inversion_state() {
  static EmInversionState state;
  return state;
}

void reset_em_inversion_state() { em_inversion_state() = EmInversionState{}; }

}  // namespace orvex::eminv
