#include "export/res3d/res3d_ground.h"

#include "db/null_values.h"
#include "dbmaint/topography/topo_grids.h"
#include "geometry/geometry_state.h"

namespace orvex::output {

float res3d_ground_elevation(double x, double y, double local_x, double local_y, double map_x,
                             double map_y) {
  const geometry::ElevationTriangulation& t = geometry::geometry_state().elevation;
  float elevation = 0;
  bool missing = false;
  if (t.point_count > 0) {
    double z = 0;
    missing = !geometry::triangulated_elevation(t, x, y, z);
    elevation = missing ? static_cast<float>(db::kNullCoord) : static_cast<float>(z);
  }
  float topo = static_cast<float>(db::kNullCoord);
  dbmaint::get_topo_elevation(local_x, local_y, map_x, map_y, topo);
  if (topo > geometry::null_coord_limit) return topo;
  return missing ? 0.0f : elevation;
}

}  // namespace orvex::output
