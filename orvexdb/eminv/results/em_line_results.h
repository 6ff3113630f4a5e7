// What the results output reads of a line's stations and hands to the section grids:
// per station its place, ground, misfit and layers (depth to top, thickness,
// resistivity), and the ranges over the stations that have stored results.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::eminv {

struct EmStationSummary {
  // False for a station of the list without a stored row: it keeps zeros.
  bool stored = false;
  int32_t layer_count = 0;
  double station = 0, east = 0, north = 0, dtm = 0, heliz = 0;
  // -1 for a station that is not to be gridded (no row, no iterations, damaged row).
  double misfit = 0;
  // Depth to top, thickness and resistivity of each layer of a written station.
  std::vector<std::array<float, 3>> layers;
};

struct EmLineResults {
  std::string line;
  // The output path without its extension; the other files are named from it.
  std::string prefix;
  std::string profile_file;
  std::vector<EmStationSummary> stations;
  float dtm_min = 1e32f, dtm_max = -1e32f;
  float station_min = 1e32f, station_max = -1e32f;
  float east_min = 1e32f, east_max = -1e32f;
  float north_min = 1e32f, north_max = -1e32f;
  int32_t max_layers = 0;
};

}  // namespace orvex::eminv
