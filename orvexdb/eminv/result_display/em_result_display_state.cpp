#include "eminv/result_display/em_result_display_state.h"

#include <utility>

namespace orvex::eminv {

EmResultDisplayState& em_result_display_state() {
  static EmResultDisplayState state;
  return state;
}

void reset_em_result_display_state() {
  EmResultDisplayState& s = em_result_display_state();
  EmResultControls controls = std::move(s.controls);
  s = EmResultDisplayState{};
  s.controls = std::move(controls);
}

}  // namespace orvex::eminv
