// Moving the electrodes of readings by a local offset: each electrode's position is
// worked out again from its line label and station, shifted, and given the line label,
// line number and station of its new place; the station row goes along with it.
#pragma once

#include "db/readings/reading_record.h"

#include "dao/dao.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace orvex::dbmaint {

// Where one electrode lands. A label ending in N or S (or an empty one) is a line at a
// local Y whose stations are local X; any other label a line at a local X whose stations
// are local Y. The new label is the line's position, two decimals with ".00" dropped,
// with the letter of its family for the side it now lies on ("0N" and "0E" on the line
// through the origin); a label without a letter keeps its sign.
struct ShiftedStation {
  std::string line;
  double line_number = 0;
  double station = 0;
  double local_x = 0;
  double local_y = 0;
};
ShiftedStation shifted_station(std::string_view line, double station, double x_shift,
                               double y_shift);

// Shifts one electrode of a reading from another database: the arguments receive the new
// label, line number, station and local position, and the station row already at the
// new label and station (if any) takes them too. Database errors pass to the caller.
void shift_record_station(std::string& line, double& line_number, double& station, double& local_x,
                          double& local_y, double x_shift, double y_shift);
// The same for C1, C2, P1 and P2 of the record.
void shift_record_stations(db::ReadingWithTexts& record, double x_shift, double y_shift);

// Electrodes moved by shift_reading_stations: 0 both pairs, 1 the Tx pair (C1, C2)
// only, 2 the Rx pair (P1, P2) only.
inline constexpr int32_t shift_tx_and_rx = 0;
inline constexpr int32_t shift_tx_only = 1;
inline constexpr int32_t shift_rx_only = 2;

// The five columns of one electrode of a reading row.
struct ElectrodeColumns {
  const char* line;
  const char* line_number;
  const char* station;
  const char* local_x;
  const char* local_y;
};

// Shifts the chosen electrodes of every row of the readings recordset, moving the
// station row that stood at each electrode's old label and station. Each station row
// moves at most once in a run. One transaction: a failure (a database error, a Null
// label or station) rolls everything back and passes to the caller.
void shift_reading_stations(kestrine::dao::Recordset& readings, double x_shift, double y_shift,
                            int32_t mode);

// One electrode of the current reading row; station rows whose bookmarks are in `moved`
// are not moved again, and the one moved now is added. The row is saved.
void shift_reading_station(kestrine::dao::Recordset& readings, const ElectrodeColumns& columns,
                           double x_shift, double y_shift, std::set<std::int64_t>& moved);

}  // namespace orvex::dbmaint
