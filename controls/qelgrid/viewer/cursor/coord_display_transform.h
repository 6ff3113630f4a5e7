// The coordinate display transform: a rotate, scale and shift from grid coordinates to
// the map coordinates the read-out shows, fixed by two matching point pairs and kept in
// single precision.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qelgrid::viewer {

struct CoordDisplayTransform {
  bool active = false;
  float rotation = 0;  // degrees
  float scale_x = 1, scale_y = 1;
  float grid_x0 = 0, grid_y0 = 0;  // a grid point
  float map_x0 = 0, map_y0 = 0;    // the map point that matches it
  float sin_rotation = 0, cos_rotation = 1;
};

// Minus the mathematical angle of (dx, dy) in degrees, in (-180, 180]; length > 0.
double display_direction_angle(double dx, double dy);

// Defines t from grid points (x1, y1), (x2, y2) and their map points (s1, t1), (s2, t2).
// Points of a pair less than 1 apart add "The start and end grid coordinates cannot be
// identical" or "... map coordinates ..." to `messages`, and t is left as it was: -1.
// Otherwise 0; t is active unless it is the identity.
int32_t define_coord_display_transform(CoordDisplayTransform& t, double x1, double y1, double s1,
                                       double t1, double x2, double y2, double s2, double t2,
                                       std::vector<std::string>& messages);

// Grid to map, or map to grid when direction is -1; nothing while t is not active.
void transform_coord_point(const CoordDisplayTransform& t, int32_t direction, double& x, double& y);

}  // namespace qelgrid::viewer
