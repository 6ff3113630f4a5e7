// The two-dimensional point transform of the survey, the imports, the exports and the
// transform dialog: the platform's (point_transforms/point_transform.h), which the grid
// viewer shares.
#pragma once

#include "point_transforms/point_transform.h"

namespace orvex::geometry {

using kestrine::transforms::apply_point_transform;
using kestrine::transforms::calculate_transform_from_points;
using kestrine::transforms::initialise_point_transform;
using kestrine::transforms::invert_point_transform;
using kestrine::transforms::null_coord_limit;
using kestrine::transforms::PointTransform;
using kestrine::transforms::reset_point_transform;
using kestrine::transforms::transform_forward;
using kestrine::transforms::transform_inverse;

}  // namespace orvex::geometry
