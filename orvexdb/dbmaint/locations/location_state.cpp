#include "dbmaint/locations/location_state.h"

namespace orvex::dbmaint {

LocationState& location_state() {
  static LocationState state;
  return state;
}

void reset_location_state() { location_state() = LocationState{}; }

}  // namespace orvex::dbmaint
