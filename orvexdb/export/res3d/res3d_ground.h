// The ground elevation at a node of a Res3dinv mesh.
#pragma once

namespace orvex::output {

// The elevation triangulation's value at (x, y), in the coordinates it was last built
// in (0 when it holds no points), replaced by the topography grids' value at the local or
// map position (an unset pair: -1e32) when a grid answers; 0 when the triangulation
// cannot answer and no grid does.
float res3d_ground_elevation(double x, double y, double local_x, double local_y, double map_x,
                             double map_y);

}  // namespace orvex::output
