// Program-wide state of the survey geometry: the survey's own transform from local grid
// to map coordinates, loaded from the database when it opens. Reached through
// geometry_state(); reset_geometry_state() starts afresh (the identity).
#pragma once

#include "geometry/point_transform.h"

namespace orvex::geometry {

struct GeometryState {
  PointTransform survey_transform;
};

GeometryState& geometry_state();
void reset_geometry_state();

}  // namespace orvex::geometry
