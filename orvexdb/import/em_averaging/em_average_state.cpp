#include "import/em_averaging/em_average_state.h"

namespace orvex::import {

namespace {
EmAverageState g_em_average_state;
}

EmAverageState& em_average_state() { return g_em_average_state; }

void reset_em_average_state() { g_em_average_state = EmAverageState{}; }

}  // namespace orvex::import
