// The stored inversion results of a line ([Station Inversions]) as the result display
// reads them, and their merge with the plot points of the line on display. A plot point
// and a stored station match when they differ by less than 0.1, the plot point taken as
// written with one decimal.
#pragma once

#include "dao/dao.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvex::eminv {

// Misfit and elevations of a plot point without a stored result.
inline constexpr float missing_misfit = -999.0f;
inline constexpr float missing_elevation = -99999.0f;

// What the profiles show of one stored station.
struct StoredStation {
  double station = 0;
  float misfit = 0;
  double east = 0, north = 0, dtm = 0, heliz = 0;
  // The transmitter's Z offset (third single of TxStationConfig); missing_elevation when
  // the stored configuration is shorter than three singles.
  float tx_z = 0;
};

// The plot point as the stored stations are matched with it: written with one decimal.
double station_key(double plot_point);

// The stored station of the recordset's current row.
StoredStation stored_station(kestrine::dao::Recordset& rs);

// The line's stored stations, ordered by station; the statement is kept as the current
// SQL and the line is bound.
std::vector<StoredStation> read_line_stations(kestrine::dao::Database& db, const std::string& line);

// Per plot point i (1..n, plot_points[i - 1]): the matching station's misfit into
// misfit[i] and East, North, DTM, DTM + HeliZ and DTM + the transmitter Z into
// geometry[i][1..5]; missing_misfit and five missing_elevation without one (a missing
// transmitter Z leaves only that entry missing). Both tables are sized n + 1.
void merge_station_results(std::span<const double> plot_points,
                           std::span<const StoredStation> stations, std::vector<float>& misfit,
                           std::vector<std::array<float, 6>>& geometry);

// Stands the recordset on the first row of the line that matches the plot point; false
// when there is none.
bool find_station_row(kestrine::dao::Recordset& rs, const std::string& line, double plot_point);

}  // namespace orvex::eminv
