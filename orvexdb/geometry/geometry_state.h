// Program-wide state of the survey geometry: the survey's own transform from local grid
// to map coordinates, loaded from the database when it opens, the elevation
// triangulation of its stations, the record the transform dialog edits with its flags,
// and the coordinate system the projection panels hand in and out. Reached through
// geometry_state(); reset_geometry_state() starts afresh (the identity).
#pragma once

#include "geometry/elevation_triangulation.h"
#include "geometry/transforms/point_transform.h"
#include "util/coordinate_system.h"

#include <cstdint>

namespace orvex::geometry {

struct GeometryState {
  PointTransform survey_transform;
  ElevationTriangulation elevation;
  // The transform dialog's record, handed in before it opens and read back after Done.
  PointTransform dialog_transform;
  // -1 from the moment the transform dialog opens, 0 only after its Done.
  int16_t transform_dialog_cancelled = -1;
  // The transform dialog's page (0 parameters, 1 two points), kept between showings.
  int32_t transform_dialog_tab = 0;
  // The record every projection panel and its host exchange.
  util::CoordinateSystemRecord exchange_coordinate_system;
};

GeometryState& geometry_state();
void reset_geometry_state();

}  // namespace orvex::geometry
