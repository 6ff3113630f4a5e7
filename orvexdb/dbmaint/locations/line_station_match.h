// Turning a (line label, station) pair into a position: the line's stations in
// [Stations Table], then the line label, the survey transform, the topography grids, the
// triangulated station elevations and the default elevation, in that order.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex::dbmaint {

// How a position was obtained. The last stage that runs decides.
inline constexpr int32_t kMatchStation = 0;    // a station of the line was found
inline constexpr int32_t kMatchAlongLine = 2;  // inter- or extrapolated along the line
inline constexpr int32_t kMatchTransform = 3;  // map position through the survey transform

// One match: `station` goes in and comes back as the found station's own value; the
// caller sets match_type to kMatchStation first. Unset values are -1e32.
struct StationMatch {
  double station = 0;
  double LocalX = -1e32;
  double LocalY = -1e32;
  double MapX = -1e32;
  double MapY = -1e32;
  float Elevation = -1e32f;
  int32_t MatchType = kMatchStation;
};

// Reads the stations of the line (label compared as the database compares text) into
// the program-wide list, keeping only stations more than 0.5 beyond the last one kept.
// A database error ends the load silently with the stations read before it.
void load_line_stations(std::string_view line);

// Resolves one station of the line loaded last. Reads the survey transform, the
// topography grids, the elevation triangulation and the elevation preferences; their
// callers prepare them first. Errors of the look-ups pass to the caller.
void match_line_station(std::string_view line, StationMatch& match);

}  // namespace orvex::dbmaint
