// The station rows of [Stations Table]: adding a station or refreshing its elevation,
// through the stations recordset of the open survey database.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <string_view>

namespace orvex::geometry {

// Adds the station, or refreshes a stored one (same line label, letter case aside, and
// the station find_station_of_line names) when the elevation is set and differs
// from the stored one by more than 0.1. Nothing is done without map coordinates, or
// when the map position lies within 1 of the local one and the elevation is unset.
// Database errors pass to the caller.
void add_new_local_map_station(std::string_view line, double station, double local_x,
                               double local_y, double map_x, double map_y, double elevation);

// Writes the station's row: the recordset's current row edited, or (`adding`) a new one
// added with `id`. An edited row keeps its stored elevation when `elevation` is unset.
void write_station_row(kestrine::dao::Recordset& rs, bool adding, int32_t id, std::string_view line,
                       double station, double local_x, double local_y, double map_x, double map_y,
                       double elevation);

// Where add_new_local_map_station finds the row of a line's station and takes the ID of a
// row it adds. Without one, each add searches the rows of the line in the recordset and
// reads the table's highest ID; a run of adds that nothing else writes to the table
// between may answer both from the rows it read once, told of every row written.
class StationRows {
 public:
  virtual ~StationRows() = default;
  // The row the station of the line names (find_station_of_line, StationSearch::Storing),
  // the recordset left on it; false when none.
  virtual bool find(kestrine::dao::Recordset& rs, std::string_view line, double station) = 0;
  // The ID of the row about to be added.
  virtual int32_t next_id() = 0;
  // The row found last now holds `station`.
  virtual void rewritten(double station) = 0;
  // The recordset's row just added, with the ID next_id gave.
  virtual void added(kestrine::dao::Recordset& rs, std::string_view line, double station) = 0;
};

// add_new_local_map_station with the rows found and numbered by `rows`.
void add_new_local_map_station(StationRows& rows, std::string_view line, double station,
                               double local_x, double local_y, double map_x, double map_y,
                               double elevation);

// Makes the index the search of a line's station seeks by, [Stations Line Index]
// (SurveyLine, Station), where the file has none: without it each search reads the whole
// table, which grows with the survey.
void ensure_station_line_index(kestrine::dao::Database& db);

// The same, with the local position derived from the line label and the station: a
// label ending in N or S (or an empty one) is an east-west line whose stations give
// local X and whose number gives local Y; any other label a north-south line. A local
// coordinate the label cannot give is stored unset (-1e32).
void add_new_location(std::string_view line, double station, double map_x, double map_y,
                      double elevation);

// The local position of a station on a line, as add_new_location derives it.
void station_local_position(std::string_view line, double station, double& local_x,
                            double& local_y);

}  // namespace orvex::geometry
