// The survey's local-to-map transform: fitting it to the stations that have both local
// and map positions, storing and loading its [Transform Table] row, and converting map
// points back to the local grid.
#pragma once

#include "geometry/transforms/point_transform.h"

#include "dao/dao.h"

namespace orvex::geometry {

enum class TransformFit {
  Stored,          // the fitted transform is in survey_transform and the table's first row
  NearIdentity,    // the stations need no transform: nothing stored
  TooFewStations,  // fewer than 2 usable stations or 2 qualifying pairs: nothing changed
  Failed,          // a database error ended the fit: nothing stored
};

// Fits rotation, mean scale and origins to the stations of the stations recordset,
// leaving out stations on the remote electrodes of pole arrays. Reports no message; the
// caller tells the user what came of it.
TransformFit calculate_transform();

// Loads the first row of the view into the transform and initialises it. An empty view
// leaves the transform untouched; an error (a Null value) ends it silently with the
// fields copied so far and without initialising.
void read_transform_table(kestrine::dao::Recordset& view, PointTransform& transform);

// Map point to local grid point with the survey transform (its scales must be
// non-zero, as a loaded transform's are).
void transform_map_to_local(double& x, double& y);

}  // namespace orvex::geometry
