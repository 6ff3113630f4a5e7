#include "import/readers/elrec/elrec_station_lookup.h"

#include "base/pattern_format.h"
#include "db/null_values.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/locations/station_table.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_220_geometry.h"
#include "import/readers/dump/reading_listing.h"
#include "text/text_basics.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_fields.h"

#include "dao/dao.h"
#include "dao/layer_state.h"
#include "prompt/prompt.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orvex::import {

namespace {

namespace dao = kestrine::dao;

// The import summary's words for a reading left out for want of a station this near name
// the distance (ImportReason::NoStationNearby).
constexpr double kFarthestAccepted = 10;
const char* const kNames[] = {"C1", "C2", "P1", "P2"};

// One electrode with the dipole line that belongs to it.
struct LookupElectrode {
  ImportElectrode& electrode;
  std::string& line;
  double& line_number;
};

LookupElectrode electrode(int32_t i) {
  ImportState& s = import_state();
  ImportDipole& d = i < 2 ? s.import_tx_dipole : s.import_rx_dipole;
  if (i % 2 == 0) return {d.ElectrodeA, d.Line, d.LineNumber};
  return {d.ElectrodeB, d.Line2, d.Line2Number};
}

using kestrine::base::one_decimal;

dao::Recordset& stations_recordset() {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.stations.open)
    db::open_table_recordset(survey, survey.stations,
                             "SELECT * FROM [Stations Table] ORDER BY SurveyLine,Station");
  return survey.stations.rs;
}

double finite_or_null(double v) { return std::isfinite(v) ? v : db::kNullValue; }

// The first row whose `line_column` lies within 1 of `line` and `station_column` within 1
// of `station`, both rounded to 0.1 as the criteria text shows them. The numbers are bound,
// not spliced into the criteria.
bool find_coded_station(dao::Recordset& rs, const char* line_column, double line,
                        const char* station_column, double station) {
  const std::string l = one_decimal(line), s = one_decimal(station);
  const std::string head = std::string("ABS(") + line_column + " - ";
  const std::string tail = std::string(") <1 AND ABS(") + station_column + " - ";
  dao::layer_state().current_sql = head + l + tail + s + ") <1";
  rs.FindFirst(head + "?" + tail + "?) <1", {dao::Value(dao::parse_number(l).value()),
                                             dao::Value(dao::parse_number(s).value())});
  return !rs.NoMatch();
}

// A coded position as a whole number, within the 32-bit range the instrument codes use.
double whole_code(double station) {
  const double v = util::round_half_even(station);
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<int32_t>::max())
    throw std::out_of_range("The coded station " + message_number(station) +
                            " is beyond the range of a coded position");
  return v;
}

std::string lookup_failed(int32_t i, const std::string& detail) {
  return std::string("Lookup failed for ") + kNames[i] + " electrode: " + detail;
}

}  // namespace

double station_line_number(std::string_view label) {
  std::string_view text = kestrine::text::trim_blanks(label);
  if (text.empty()) throw std::runtime_error("A station of the stations table has no line label");
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
  if (last == 'N' || last == 'S' || last == 'E' || last == 'W') text.remove_suffix(1);
  return util::leading_number(text);
}

StationLookup lookup_stations_by_map_position(const std::array<double, 4>& map_x,
                                              const std::array<double, 4>& map_y, int32_t action,
                                              std::string& message) {
  stations_recordset();
  for (int32_t i = 0; i < 4; ++i) {
    LookupElectrode e = electrode(i);
    const double x = finite_or_null(map_x[static_cast<std::size_t>(i)]);
    const double y = finite_or_null(map_y[static_cast<std::size_t>(i)]);
    e.electrode.X = x;
    e.electrode.Y = y;
    dbmaint::StationAtPosition found;
    if (!dbmaint::find_station_by_map_position(x, y, found))
      throw std::runtime_error("The stations table holds no station with a map position");
    dao::Recordset& rs = db::survey_database().stations.rs;
    const double row_x = rs.Fields("MapX").value().as_double();
    const double row_y = rs.Fields("MapY").value().as_double();
    if (found.distance > kFarthestAccepted) {
      const std::string where =
          util::pad_left(one_decimal(x), 10) + util::pad_left(one_decimal(y), 10);
      if (action != kScan) {
        // Nobody is there to accept a distant station: the reading is kept out.
        write_status_line(std::string("Reading not stored: ") + kNames[i] + " at" + where +
                          " lies " + one_decimal(found.distance) + " from the nearest station\r\n");
        return StationLookup::kSkipped;
      }
      const std::string question = std::string("Use ") + kNames[i] +
                                   " lookup distance of : " + one_decimal(found.distance) + "\r" +
                                   where + "\r" + util::pad_left(one_decimal(row_x), 10) +
                                   util::pad_left(one_decimal(row_y), 10);
      if (kestrine::prompt::message_box(question, {}, kestrine::prompt::Buttons::YesNo) !=
          kestrine::prompt::Answer::Yes) {
        message = lookup_failed(i, one_decimal(x) + " " + one_decimal(y));
        return StationLookup::kFailed;
      }
    }
    e.electrode.X = row_x;
    e.electrode.Y = row_y;
    e.electrode.Station = found.station;
    e.line = found.line;
    e.line_number = station_line_number(found.line);
  }
  return StationLookup::kFound;
}

bool lookup_das_stations(const DasSplit& split, std::string& message) {
  dao::Recordset& rs = stations_recordset();
  for (int32_t i = 0; i < 4; ++i) {
    const bool tx = i < 2;
    const double d = tx ? split.tx_divisor : split.rx_divisor;
    LookupElectrode e = electrode(i);
    const double quotient = std::trunc(whole_code(e.electrode.Station) / d);
    // The transmitter line keeps its place value, the receiver line is the quotient.
    const double line = tx ? quotient * d : quotient;
    const double line_step = tx ? d : 1;
    const double station = e.electrode.Station - quotient * d;
    const int32_t resplits = tx ? split.tx_resplits : split.rx_resplits;
    bool found = false;
    for (int32_t k = 0; k <= resplits && !found; ++k) {
      const double l = line - k * line_step, s = station + k * d;
      found = tx ? find_coded_station(rs, "LocalX", l, "LocalY", s)
                 : find_coded_station(rs, "LocalY", l, "LocalX", s);
      if (found) {
        e.line_number = l;
        e.electrode.Station = s;
      }
    }
    if (!found) {
      message = lookup_failed(
          i, util::format_pattern(line, "0") + " / " + util::format_pattern(station, "0"));
      return false;
    }
  }
  ImportState& st = import_state();
  st.import_tx_dipole.Line = line_number_text(st.import_tx_dipole.LineNumber) + "E";
  st.import_tx_dipole.Line2 = line_number_text(st.import_tx_dipole.Line2Number) + "E";
  st.import_rx_dipole.Line = line_number_text(st.import_rx_dipole.LineNumber) + "N";
  st.import_rx_dipole.Line2 = line_number_text(st.import_rx_dipole.Line2Number) + "N";
  return true;
}

bool lookup_das_stations(std::string& message) {
  const ImportOptions& o = import_options();
  DasSplit split;
  split.tx_divisor = o.import_das_divisor.at(0);
  split.rx_divisor = o.import_das_divisor.at(1);
  return lookup_das_stations(split, message);
}

}  // namespace orvex::import
