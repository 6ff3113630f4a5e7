// The survey's local-to-map transform in [Transform Table] and in the station positions:
// storing the transform, mapping every station through it, and the map position of a
// local point for the exports.
#pragma once

#include "geometry/transforms/point_transform.h"

#include "dao/dao.h"

#include <cstdint>
#include <string_view>

namespace orvex::dbmaint {

// Stores the transform in the first row of the view (adding it, with ID 0 as a new
// file's row has, when the view is empty). Mode 1 also stores the elevation scale and
// shift; any other mode leaves them. Returns 0, or -1 after showing "An error occurred
// while saving the transform: " and the error, with no row left in edit.
int32_t save_transform_table(int32_t mode, kestrine::dao::Recordset& view, std::string_view name,
                             const geometry::PointTransform& transform);

// The map position of a local point by the survey transform, whether or not it is
// marked active (the rotation converted with the stored transforms' degree factor).
void local_to_map(double& x, double& y);

// Gives every station with a line and a local position the map position of the survey
// transform, and copies it into its [Location Lookup Table] row (added with the next ID
// when the station has none). Stations whose local position is unset keep their map
// position. One transaction: a database error rolls every change back and passes to
// the caller.
void apply_transform_to_stations();

struct StationMapLocation {
  double x = 0;  // map position
  double y = 0;
  double elevation = -1e32;  // unset when no station was found
  int32_t station = -1;      // the station's ID, -1 when none lies within 1
};

// Of the stations whose local position lies less than 1 from (x, y) in the sum of the two
// coordinate differences, the nearest (ties to the earlier in line and station order)
// gives its map position and elevation; without one the survey transform gives the map
// position and the elevation is unset. Database errors pass to the caller.
StationMapLocation get_station_map_location(double x, double y);
// The same by the stations' map positions; without one the point itself is the map
// position and the elevation is unset.
StationMapLocation get_station_at_map_position(double x, double y);

}  // namespace orvex::dbmaint
