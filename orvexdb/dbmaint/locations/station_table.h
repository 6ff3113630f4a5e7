// Keeping [Stations Table] in step with what imports and merges learn of station
// positions: finding the station at a map position, storing one electrode's station,
// and adding every electrode position the stored readings hold. All work on the
// stations recordset of the open survey database.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvex::dbmaint {

struct StationAtPosition {
  int32_t id = -1;
  std::string line;
  double station = 0;
  double distance = 0;  // from the position asked for to the station's map position
};

// The station nearest (x, y) of those whose map position lies within 1 of it in each
// axis (rounded to 0.1), else the nearest one (ties to the earlier in SurveyLine,
// Station order); stations without a map position are passed over. The stations recordset is left
// on the row chosen. False, with id -1, when no station has a map position. Database errors pass to
// the caller.
bool find_station_by_map_position(double map_x, double map_y, StationAtPosition& found);

// Mode 0 finds the row by line and station (find_line_station: the nearest within half
// the line's smallest spacing, or within 1 of the station rounded to 0.1 on lines of 1 m
// and wider);
// such a row that also has a [Location Lookup Table] row is left alone and not counted.
// Any other mode finds it by map position. A row found is rewritten, otherwise a row is
// added with the next ID. The elevation is written to a new row, and to a found one only
// when it is set. Every row written adds 1 to `running_count`. Database errors pass to
// the caller, with no row left half-written.
void store_station_location(int32_t mode, std::string_view line, double station, double map_x,
                            double map_y, double local_x, double local_y, double elevation,
                            int32_t& running_count);

// While one lives, store_station_location by line and station (mode 0) finds the rows of
// [Stations Table] and [Location Lookup Table] in maps of their rows by line (the label
// compared as the tables compare it, letter case aside), each read once at its first use
// and kept in step with the rows the stores write, in place of a search that reads the
// rows of the line at every store: the same rows found and written, with the same IDs.
// For a run of stores that no other write to those tables comes between (the stations of
// a file, written once it is read); runs do not nest.
class StationStoreRun {
 public:
  StationStoreRun();
  ~StationStoreRun();
  StationStoreRun(const StationStoreRun&) = delete;
  StationStoreRun& operator=(const StationStoreRun&) = delete;

  struct Tables;

 private:
  std::unique_ptr<Tables> tables_;
};

// Every distinct position of the electrodes C1, C2, P1 and P2 of the stored readings
// goes through add_new_local_map_station, electrode by electrode. Nothing is reported:
// an electrode whose query fails, or a row that cannot be read or stored, is passed over.
// The rows of [Stations Table] are read once into maps by line (the label compared as the
// table compares it, letter case aside), kept in step with the rows written, in place of a
// search of the line's rows at every position: the same rows found and written, with the
// same IDs, in time that grows with the readings, not with their square.
void add_stations_from_readings();

// The same for one electrode, given its seven [Readings Data Table] columns: line label,
// station, local X, local Y, map X, map Y and elevation.
void add_electrode_stations(std::string_view line, std::string_view station,
                            std::string_view local_x, std::string_view local_y,
                            std::string_view map_x, std::string_view map_y,
                            std::string_view elevation);

}  // namespace orvex::dbmaint
