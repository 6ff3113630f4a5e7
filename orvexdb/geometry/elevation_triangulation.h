// The ground elevation of the open survey: a triangulation of the stations that have a
// position and an elevation, padded by four corner nodes 20000 beyond the stations, and
// the survey's elevation range.
#pragma once

#include "geometry/transforms/point_transform.h"

#include "base/pair_hash.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvex::geometry {

struct ElevationTriangulation {
  // Nodes with the corners; 0: no triangulation, no look-up may use the arrays.
  int32_t point_count = 0;
  // Node positions and elevations from index 1: corners 1 to 4, then the stations.
  std::vector<double> x, y, z;
  // Extent of the stations in the coordinates of the last build.
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  // The survey's elevation range.
  double z_min = 0, z_max = 0;
  // The adjacency lists of the triangulation library (from index 1).
  std::vector<int32_t> end_pointers, node_list, pointer_list;
  int32_t next_free = 0;
  // The convex hull of the stations (corners excluded), counter-clockwise: the area
  // their elevations describe. Empty when they cover no area (all on one line).
  std::vector<double> hull_x, hull_y;
};

inline constexpr int32_t frame_map = 1;

// Builds the triangulation in map coordinates (frame 1) or local coordinates (any other
// frame) from [Stations Table], placing a station that lacks the frame's coordinates by
// the transform. Stations at one position count once, with their mean elevation. With
// fewer than 4 stations nothing changes but the point count (0). A failed build shows a
// message and leaves the point count 0. True when a triangulation was built.
bool create_elevation_triangulation(int32_t frame, ElevationTriangulation& t,
                                    const PointTransform& transform);

// One row of [Stations Table] as the build reads it, -1e32 for a Null.
struct StationValues {
  double local_x, local_y, map_x, map_y, elevation;
};

// The triangulation the build would give once the stations `added` are appended to
// [Stations Table] as new rows, in that order, built by the same rules into `t` alone:
// no message and nothing another build or look-up reads. False, `t` empty, where it
// would give none or the build fails.
bool predict_elevation_triangulation(int32_t frame, const std::vector<StationValues>& added,
                                     ElevationTriangulation& t, const PointTransform& transform);

// Widens the range with the elevations of [Location Lookup Table]; an empty range
// (minimum equal to maximum) takes the table's minimum outright.
void determine_elevation_range(double& z_min, double& z_max);

// The elevation the triangulation gives at (x, y), in the coordinates it was built in,
// the search starting at node 1: inside it the value of the triangle, outside it the
// value along the nearest boundary. False, z untouched, when it cannot answer (fewer
// than 3 nodes, collinear nodes). Raises when the numerical library is not loaded.
bool triangulated_elevation(const ElevationTriangulation& t, double x, double y, double& z);

// The elevation the stations give at (x, y) where they describe the ground there: inside
// their convex hull (its edges included), from the triangulation. False, z untouched,
// outside it, where the stations cover no area, or where the triangulation cannot
// answer; the corner nodes only pad the mesh and give no ground of their own.
bool elevation_within_stations(const ElevationTriangulation& t, double x, double y, double& z);

// The answers of elevation_within_stations for one triangulation, each map position
// looked up once, keyed by the exact bits of the position: readings of several n-levels
// share a plot point, and each look-up walks the mesh from its first node, which costs
// more the more stations a survey holds. The answer depends on the position alone.
class ElevationsByPosition {
 public:
  explicit ElevationsByPosition(const ElevationTriangulation& t) : t_(t) {}
  std::optional<double> at(double x, double y);

 private:
  const ElevationTriangulation& t_;
  std::unordered_map<std::pair<uint64_t, uint64_t>, std::optional<double>, kestrine::base::PairHash>
      answers_;
};

// Whether elevation_within_stations can answer anywhere: a triangulation whose stations
// cover an area. False, for one, where every station lies on one line.
bool stations_cover_area(const ElevationTriangulation& t);

// Forgets the triangulation and the range (a closed database has neither).
void clear_elevation_triangulation(ElevationTriangulation& t);

}  // namespace orvex::geometry
