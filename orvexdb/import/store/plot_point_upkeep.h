// Bringing the geometry of every stored reading up to date after anything that can move
// electrodes: remote electrodes, downhole electrodes, the location lookup, CSEM tracks,
// plot points and pseudodepths, plot-point elevations and default electrode elevations.
// An import ends with it, and an open or a command that moves electrodes runs the same
// pass, so a reading is placed the same way whichever of them wrote it last.
#pragma once

#include "dbmaint/locations/location_lookup.h"

#include <cstdint>
#include <vector>

namespace orvex::import {

// Runs the whole recomputation over [Readings Data Table] (nothing when it holds no
// reading; otherwise the working copy is ended first). The stored readings change as a
// whole or not at all: a failure rolls every change back and returns -1, after the
// failing step or "An error occured while updating the plot points: " told the user.
// 0 on success; 1 when the run finished but a reading could not be placed (it was
// reported and kept as stored). Timers 12 to 15 time the run and its stages and read in seconds
// after.
int32_t update_plot_points();

// A plot-point coordinate as the elevation pass reads it to look its elevation up: the file
// null (-99999) and anything at or below -1e30 are unset (-1e32), and an unset one is
// looked up nowhere. The import's foresight of the pass reads by the same rule.
constexpr double kUnsetPlotCoordinate = -1e32;
constexpr double plot_point_lookup_coordinate(double d) {
  return d == -99999 || d <= -1e30 ? kUnsetPlotCoordinate : d;
}

struct PlacedReadings;
// The same run ending an import: the readings `placed` names are passed over where the
// run proves they hold what it would write (nothing they were placed from has changed).
// With `elevation_changes`, the readings whose stored electrode elevations the run
// changed are added to it (kept only where the run's changes stand).
int32_t update_plot_points_after_import(
    const PlacedReadings& placed,
    std::vector<dbmaint::ElevationChange>* elevation_changes = nullptr);

}  // namespace orvex::import
