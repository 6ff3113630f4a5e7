// The location lookup: every (line, station) pair of the four electrodes of every
// reading resolved once against the stations of its line, recorded in [Location Lookup
// Table] and written back to the readings' local, map and elevation columns.
#pragma once

#include "dbmaint/locations/location_state.h"

#include "base/text_number_map.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvex::dbmaint {

// Rebuilds [Location Lookup Table] through the work table [LocationsWorkTable] (kept
// until the next build) and writes the results into every reading whose electrode ID
// for that electrode is 0 or below. Pairs without a line label or station are left
// out. An elevation the reading holds stays where the lookup has none of the line's own
// to give (elevation_only_fills): the survey's surface and the default only fill one it
// lacks; one the lookup gives only to single precision (as a station keeps it) stays as
// the reading holds it. The build is whole or absent: on failure every change is rolled back, the
// error is shown ("An error occurred while creating the location lookup table: "; written to the
// debug log instead during a start-up command-line run) and -1 returned; 0 on success. With
// `unset_surface_map_x`, the map X of every surface electrode (ID 0 or below) that the lookup gives
// no position is unset (-1e32), as the plot-point upkeep wants it, in the same write as the
// positions. With `also_read_as_stored`, for each group of `also_checked`, whether those columns of
// every reading read as stored (db::reads_as_stored), found in the same pass over the table as the
// build's own check of what it writes; left empty where the build makes no such check (it writes no
// positions back). A group naming a column the table lacks is false. With `known`, the
// build passes over the readings the caller knows to hold what it would write (see
// KnownLocations).
struct KnownLocations;
int32_t build_location_lookup_table(bool unset_surface_map_x = false,
                                    const std::vector<std::vector<std::string>>& also_checked = {},
                                    std::vector<bool>* also_read_as_stored = nullptr,
                                    KnownLocations* known = nullptr);

// Where each electrode of some readings stands, by its line (as stored) and station.
using KnownPositions = std::map<std::pair<std::string, double>, std::array<double, 5>>;

// Readings whose surface electrodes all hold the position `positions` gives their line
// and station, as exactly stored values, in rows as the layer wrote them (so that their
// Double and whole-number fields read as stored). Where the build finds every one of
// those lines and stations at that same position, and the written columns read as
// stored, it would write none of those readings, so it walks only the readings `walked`
// names (an SQL condition on ReadingID that leaves them out), and checks only those for
// what reads as stored.
// A reading whose stored electrode elevations a build changed: its receiver line and
// where the new elevation came from (kElevation..., the first electrode's changed).
struct ElevationChange {
  int32_t reading_id = 0;
  std::string line;
  int32_t from = 0;
};

struct KnownLocations {
  std::string walked;
  const KnownPositions* positions = nullptr;
  // Set by the build: whether it walked only the readings `walked` names.
  bool passed_over = false;
  // Where given, the build adds every reading whose elevations it changed to a value.
  std::vector<ElevationChange>* elevation_changes = nullptr;
};

// The position the next build would give an electrode of a reading stored now, to give
// a new row its values before it is first written: the station matched as the build
// matches it, against its line's stations as [Stations Table] held them when the line
// was first asked for. The build stays what decides: stations stored later, one station
// sharing the result of a station just before it, or elevation sources it prepares
// afresh can give another position, which it then writes.
class NewReadingLocations {
 public:
  // Local X, local Y, elevation, map X and map Y, as the build writes them into the
  // electrode's X, Y, Z, MapX and MapY columns. Errors of the look-ups pass on.
  // `matched_now`, where given, tells whether this call made the match (not one kept).
  // `elevation_from`, where given, tells where the elevation came from (kElevation...).
  std::array<double, 5> position(std::string_view line, double station, bool* matched_now = nullptr,
                                 int32_t* elevation_from = nullptr);

 private:
  std::map<std::string, LineStationList, std::less<>> lines_;
  // What each line and station asked for gave: the same inputs give the same match.
  struct Match {
    std::array<double, 5> position;
    int32_t elevation_from = 0;  // kElevation...
  };
  kestrine::base::TextNumberMap<Match> found_;
};

}  // namespace orvex::dbmaint
