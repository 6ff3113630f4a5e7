// The plot-point elevations a file's new readings will take from the stations'
// triangulation once the file's own stations are stored, foreseen while the readings are
// inserted, so that the elevation pass ending the import finds each of them already
// holding what it writes and leaves its row alone. The pass still computes and compares
// every elevation: a reading foreseen wrongly is written by it as before.
#pragma once

#include "geometry/elevation_triangulation.h"

#include <optional>
#include <vector>

namespace orvex::import {

// While it lives, the elevations the triangulation of the survey's stations and
// `file_stations` (appended as new rows, in that order) gives, where the pass takes them
// from such a triangulation: the program interpolates between stations and no
// topography grid is stored. Nothing else of the program reads the triangulation.
class PredictedElevations {
 public:
  explicit PredictedElevations(const std::vector<geometry::StationValues>& file_stations);
  ~PredictedElevations();
  PredictedElevations(const PredictedElevations&) = delete;
  PredictedElevations& operator=(const PredictedElevations&) = delete;
};

// The elevation foreseen at the map position, where one is.
std::optional<double> predicted_plot_point_elevation(double map_x, double map_y);

}  // namespace orvex::import
