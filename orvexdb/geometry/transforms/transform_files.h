// Transform files (".crd") of either form: the platform's
// (point_transforms/transform_files.h), which the grid viewer shares.
#pragma once

#include "geometry/transforms/point_transform.h"
#include "point_transforms/transform_files.h"

namespace orvex::geometry {

using kestrine::transforms::load_transform_file;
using kestrine::transforms::read_transform_file;
using kestrine::transforms::save_transform_file;
using kestrine::transforms::write_transform_file;
using kestrine::transforms::write_two_point_transform_file;

}  // namespace orvex::geometry
