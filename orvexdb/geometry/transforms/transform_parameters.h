// The three-line parameter block of a point transform, as transform files and the
// inversion-definition file carry it: the platform's
// (point_transforms/transform_parameters.h).
#pragma once

#include "geometry/transforms/point_transform.h"
#include "point_transforms/transform_parameters.h"

namespace orvex::geometry {

using kestrine::transforms::read_transform_parameters;
using kestrine::transforms::write_transform_parameters;

}  // namespace orvex::geometry
