// Program-wide state of the survey geometry: the survey's own transform from local grid
// to map coordinates, loaded from the database when it opens, and the elevation
// triangulation of its stations. Reached through
// geometry_state(); reset_geometry_state() starts afresh (the identity).
#pragma once

#include "geometry/elevation_triangulation.h"
#include "geometry/point_transform.h"

namespace orvex::geometry {

struct GeometryState {
  PointTransform survey_transform;
  ElevationTriangulation elevation;
};

GeometryState& geometry_state();
void reset_geometry_state();

}  // namespace orvex::geometry
