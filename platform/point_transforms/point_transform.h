// The two-dimensional transform between an original and a new coordinate system: a
// shift to an origin, a scale per axis, a clockwise rotation and a shift to a new
// origin, with its own shift and scale for elevations. The survey transform (local
// grid to map), the import and output transforms and the transform dialog's record are
// all of this kind. The record is a plain value: callers copy it whole.
#pragma once

#include <cstdint>

namespace kestrine::transforms {

// Elevations at or below this are unset and pass through every transform unchanged.
inline constexpr double null_coord_limit = -1e30;

struct PointTransform {
  int16_t active = 0;   // -1 when the record differs from the identity
  double rotation = 0;  // degrees, clockwise, applied after scaling
  double cos_rotation = 1;
  double sin_rotation = 0;
  double x_scale = 1;
  double y_scale = 1;
  double origin_x = 0;  // also the first original point of the two-point view
  double origin_y = 0;
  double new_origin_x = 0;  // image of the origin; also the first new point
  double new_origin_y = 0;
  int16_t second_point_set = 0;  // -1 once the second pair holds a defined pair
  double second_x = 1;
  double second_y = 1;
  double second_new_x = 1;
  double second_new_y = 1;
  double elevation_shift = 0;  // added to an elevation before scaling
  double elevation_scale = 1;

  bool operator==(const PointTransform&) const = default;
};

// Direction argument of apply_point_transform: -1 applies the inverse, any other
// value the forward transform.
inline constexpr int32_t transform_inverse = -1;
inline constexpr int32_t transform_forward = 1;

// The identity.
void reset_point_transform(PointTransform& t);

// Caches the cosine and sine, turns a scale of exactly 0 into 1 and sets `active` when
// the record does anything beyond the tolerances (1e-6 on the x and y scales, 1e-4 on
// the elevation scale, 0.01 degree on the rotation modulo 360). Run it after changing a
// record and before applying it.
void initialise_point_transform(PointTransform& t);

// Transforms one point in place. A record with an x or y scale of exactly 0 leaves the
// point as it is; an unset elevation (at or below -1e30) stays unset.
void apply_point_transform(const PointTransform& t, int32_t direction, double& x, double& y,
                           double& z);

// Derives the transform that takes the first original point (x1, y1) to (new_x1,
// new_y1) and the second (x2, y2) to (new_x2, new_y2): rotation, one scale for both
// axes and the origins, with the elevation shift and scale given. Status 0, or -1 with
// the record unchanged when the points of either pair lie closer than 0.0001 (no
// message) or the numbers overflow (a message). The caller initialises the record.
void calculate_transform_from_points(double x1, double y1, double new_x1, double new_y1, double x2,
                                     double y2, double new_x2, double new_y2,
                                     double elevation_shift, double elevation_scale,
                                     PointTransform& t, int32_t& status);

// Replaces the record by its inverse. Mode 0 (the parameter view) also negates the
// rotation and inverts the scales; any other mode (the two-point view) only exchanges
// the point pairs, since rotation and scales are derived from them again. The caller
// initialises the record.
void invert_point_transform(int32_t mode, PointTransform& t);

}  // namespace kestrine::transforms
