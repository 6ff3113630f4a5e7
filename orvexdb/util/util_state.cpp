#include "util/util_state.h"

namespace orvex::util {

UtilState& util_state() {
  static UtilState state;
  return state;
}

void reset_util_state() { util_state() = UtilState{}; }

}  // namespace orvex::util
