#include "geometry/geometry_layer_reset.h"

#include "geometry/geometry_state.h"

namespace orvex {

// The geometry's state.
void reset_geometry_layer() { geometry::reset_geometry_state(); }

}  // namespace orvex
