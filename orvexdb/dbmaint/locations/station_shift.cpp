#include "dbmaint/locations/station_shift.h"

#include "db/survey_database.h"
#include "dbmaint/row_helpers.h"
#include "dbmaint/locations/station_criteria.h"
#include "util/numbers/number_format.h"
#include "util/numbers/number_text.h"

#include <cctype>
#include <cmath>

namespace orvex::dbmaint {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

constexpr ElectrodeColumns kC1{"TxLine", "TxLineNumber", "C1", "C1X", "C1Y"};
constexpr ElectrodeColumns kC2{"Tx2Line", "Tx2LineNumber", "C2", "C2X", "C2Y"};
constexpr ElectrodeColumns kP1{"RxLine", "RxLineNumber", "P1", "P1X", "P1Y"};
constexpr ElectrodeColumns kP2{"Rx2Line", "Rx2LineNumber", "P2", "P2X", "P2Y"};

// The family letter of the side of the origin the line now lies on.
std::string new_letter(char old_letter, double v) {
  switch (old_letter) {
    case 'N':
    case 'S':
      return v < 0 ? "S" : "N";
    case 'E':
    case 'W':
      return v < 0 ? "W" : "E";
    default:
      return "";
  }
}

void move_station_row(Recordset& stations, const ShiftedStation& to) {
  kestrine::dao::RowEdit row(stations, kestrine::dao::EditMode::Edit);
  stations.Fields("SurveyLine") = Value(to.line);
  stations.Fields("Station") = Value(to.station);
  stations.Fields("LocalX") = Value(to.local_x);
  stations.Fields("LocalY") = Value(to.local_y);
  row.update();
}

}  // namespace

ShiftedStation shifted_station(std::string_view line, double station, double x_shift,
                               double y_shift) {
  const char last =
      line.empty() ? 'N' : static_cast<char>(std::toupper(static_cast<unsigned char>(line.back())));
  const bool north_south = last == 'N' || last == 'S';
  const double p = util::parse_coordinate_value(line);
  double x = north_south ? station : p;
  double y = north_south ? p : station;
  x += x_shift;
  y += y_shift;
  ShiftedStation s;
  s.line_number = north_south ? y : x;
  s.station = north_south ? x : y;
  s.local_x = x;
  s.local_y = y;
  std::string number = util::format_pattern(std::fabs(s.line_number), "0.00", '.');
  if (number.size() >= 3 && number.compare(number.size() - 3, 3, ".00") == 0)
    number.resize(number.size() - 3);
  const std::string letter = new_letter(last, s.line_number);
  // Without a letter the sign is all that tells the side of the origin.
  const bool signed_number = letter.empty() && s.line_number < 0 && number != "0";
  s.line = (signed_number ? "-" : "") + number + letter;
  return s;
}

void shift_record_station(std::string& line, double& line_number, double& station, double& local_x,
                          double& local_y, double x_shift, double y_shift) {
  const ShiftedStation to = shifted_station(line, station, x_shift, y_shift);
  Recordset& stations = db::survey_database().stations.rs;
  if (find_line_station(stations, to.line, to.station)) move_station_row(stations, to);
  line = to.line;
  line_number = to.line_number;
  station = to.station;
  local_x = to.local_x;
  local_y = to.local_y;
}

void shift_record_stations(db::ReadingWithTexts& r, double x_shift, double y_shift) {
  shift_record_station(r.TxLine, r.TxLineNumber, r.C1, r.C1X, r.C1Y, x_shift, y_shift);
  shift_record_station(r.Tx2Line, r.Tx2LineNumber, r.C2, r.C2X, r.C2Y, x_shift, y_shift);
  shift_record_station(r.RxLine, r.RxLineNumber, r.P1, r.P1X, r.P1Y, x_shift, y_shift);
  shift_record_station(r.Rx2Line, r.Rx2LineNumber, r.P2, r.P2X, r.P2Y, x_shift, y_shift);
}

void shift_reading_station(Recordset& readings, const ElectrodeColumns& c, double x_shift,
                           double y_shift, std::set<std::int64_t>& moved) {
  const std::string line = readings.Fields(c.line).value().as_text();
  const double station = readings.Fields(c.station).value().as_double();
  const ShiftedStation to = shifted_station(line, station, x_shift, y_shift);

  Recordset& stations = db::survey_database().stations.rs;
  bool found = find_line_station(stations, line, station);
  while (found && moved.contains(stations.GetBookmark().key))
    found = find_line_station(stations, line, station, true);
  if (found) {
    moved.insert(stations.GetBookmark().key);
    move_station_row(stations, to);
  }

  kestrine::dao::RowEdit row(readings, kestrine::dao::EditMode::Edit);
  readings.Fields(c.line) = Value(to.line);
  readings.Fields(c.line_number) = Value(to.line_number);
  readings.Fields(c.station) = Value(to.station);
  readings.Fields(c.local_x) = Value(to.local_x);
  readings.Fields(c.local_y) = Value(to.local_y);
  row.update();
}

void shift_reading_stations(Recordset& readings, double x_shift, double y_shift, int32_t mode) {
  if (readings.IsBOF() && readings.IsEOF()) return;
  std::set<std::int64_t> moved;
  in_transaction(db::survey_database().database, [&] {
    for (readings.MoveFirst(); !readings.IsEOF(); readings.MoveNext()) {
      if (mode < shift_rx_only) {
        shift_reading_station(readings, kC1, x_shift, y_shift, moved);
        shift_reading_station(readings, kC2, x_shift, y_shift, moved);
      }
      if (mode != shift_tx_only) {
        shift_reading_station(readings, kP1, x_shift, y_shift, moved);
        shift_reading_station(readings, kP2, x_shift, y_shift, moved);
      }
    }
  });
}

}  // namespace orvex::dbmaint
