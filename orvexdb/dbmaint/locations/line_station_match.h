// Turning a (line label, station) pair into a position: the line's stations in
// [Stations Table], then the line label, the survey transform, the topography grids, the
// triangulated station elevations (only inside the area the stations cover) and the
// default elevation, in that order.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex::dbmaint {

// How a position was obtained. The last stage that runs decides.
inline constexpr int32_t kMatchStation = 0;    // a station of the line was found
inline constexpr int32_t kMatchAlongLine = 2;  // inter- or extrapolated along the line
inline constexpr int32_t kMatchTransform = 3;  // map position through the survey transform

// Where a match's elevation came from.
inline constexpr int32_t kElevationNone = 0;       // no source gave one
inline constexpr int32_t kElevationStation = 1;    // the found station of the line
inline constexpr int32_t kElevationGrid = 2;       // a topography grid
inline constexpr int32_t kElevationAlongLine = 3;  // between two stations of the line
inline constexpr int32_t kElevationSurface = 4;    // the triangulated stations of the survey
inline constexpr int32_t kElevationDefault = 5;    // the default elevation

// Whether an elevation of that source only stands in for one the reading lacks: the
// survey's surface and the default describe no electrode of their own, and no source
// gives nothing. An elevation a file or the user gave stays.
inline bool elevation_only_fills(int32_t from) {
  return from == kElevationNone || from == kElevationSurface || from == kElevationDefault;
}

// Whether an electrode keeps the elevation `held` (-1e32 or below: none) where a match
// of that source gives `found`: one it holds stays unless its line's own stations or a
// grid give another (the match keeps elevations in single precision: the same value so
// read is the one held).
inline bool keeps_held_elevation(double held, int32_t from, double found) {
  return held > -1e30 &&
         (elevation_only_fills(from) || static_cast<float>(held) == static_cast<float>(found));
}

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
  int32_t ElevationFrom = kElevationNone;
};

// Reads the stations of the line (label compared as the database compares text) into
// the program-wide list, keeping only stations beyond the last one kept by more than the
// line's window (geometry::station_window: half its smallest spacing on a line of
// sub-metre spacing, else 0.5); a station is found within the same window.
// A database error ends the load silently with the stations read before it.
void load_line_stations(std::string_view line);

// Resolves one station of the line loaded last. Reads the survey transform, the
// topography grids, the elevation triangulation and the elevation preferences; their
// callers prepare them first. Errors of the look-ups pass to the caller.
void match_line_station(std::string_view line, StationMatch& match);

}  // namespace orvex::dbmaint
