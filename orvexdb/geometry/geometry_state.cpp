#include "geometry/geometry_state.h"

namespace orvex::geometry {

GeometryState& geometry_state() {
  static GeometryState state;
  return state;
}

void reset_geometry_state() { geometry_state() = GeometryState{}; }

}  // namespace orvex::geometry
