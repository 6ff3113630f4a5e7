#include "import/completion/electrode_lookup.h"

#include "base/pattern_format.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "import/import_options.h"

#include "dao/layer_state.h"
#include "prompt/prompt.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"

#include <cmath>
#include <string>

namespace orvex::import {

namespace {

namespace dao = kestrine::dao;

constexpr int kShiftedTries = 10;

using kestrine::base::one_decimal;

// Finds the station within 1 of the line (LocalY) and station (LocalX); the values are
// those the criteria text shows, bound rather than spliced into it.
bool find_station(dao::Recordset& stations, double line, double x) {
  const std::string ly = one_decimal(line), lx = one_decimal(x);
  dao::layer_state().current_sql = "ABS(LocalY - " + ly + ") <1 AND ABS(LocalX - " + lx + ") <1";
  stations.FindFirst(
      "ABS(LocalY - ?) < 1 AND ABS(LocalX - ?) < 1",
      {dao::Value(dao::parse_number(ly).value()), dao::Value(dao::parse_number(lx).value())});
  return !stations.NoMatch();
}

// One electrode: decoded, found (perhaps shifted) and given its map position; false
// when it is not in the table (shown).
bool locate(dao::Recordset& stations, int32_t divisor, ImportElectrode& e, const char* name) {
  const double code = e.Station;
  const double d = divisor;
  const double line_part = std::trunc(util::round_half_even(code) / d);
  e.LineNumber = line_part;
  e.X = code - d * line_part;
  bool found = find_station(stations, e.LineNumber, e.X);
  // A shift moves one divisor from the line to the station, so that the coded value
  // (line times divisor plus station) stays what the instrument wrote.
  for (int j = 1; !found && j <= kShiftedTries; ++j) {
    if (find_station(stations, line_part - j, e.X + j * d)) {
      found = true;
      e.LineNumber = line_part - j;
      e.X += j * d;
    }
  }
  if (!found) {
    kestrine::prompt::message_box(std::string("Lookup failed for ") + name +
                                  " electrode: " + util::format_pattern(e.LineNumber, "0") + " / " +
                                  util::format_pattern(e.X, "0"));
    return false;
  }
  e.MapX = stations.Fields("MapX").value().as_double();
  e.MapY = stations.Fields("MapY").value().as_double();
  return true;
}

}  // namespace

void lookup_electrode_map_location(int32_t pair, ImportElectrode& first, ImportElectrode& second,
                                   int32_t& status) {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.stations.open)
    db::open_table_recordset(survey, survey.stations,
                             "SELECT * FROM [Stations Table] ORDER BY SurveyLine,Station");
  const int32_t divisor = import_options().import_das_divisor.at(pair == 0 ? 0 : 1);
  if (!locate(survey.stations.rs, divisor, first, "C1") ||
      !locate(survey.stations.rs, divisor, second, "C2")) {
    status = -2;
    return;
  }
  for (ImportElectrode* e : {&first, &second}) {
    e->Station = e->X;
    // The line part is a whole number: the code's leading digits, shifted by whole divisors.
    e->Line = util::format_pattern(e->LineNumber, "0") + "N";
  }
  status = 0;
}

void set_array_electrode_positions(double t, double r, double a) {
  const int32_t convention = std::max(import_options().import_coord_convention, -1);
  if (convention > 5) return;
  double p1 = r, p2 = r + a, c1 = t, c2 = t + a;
  switch (convention) {
    case 1:
      p1 = r - a / 2, p2 = r + a / 2, c1 = t - a / 2, c2 = t + a / 2;
      break;
    case 2:
      p1 = r - a, p2 = r, c1 = t - a, c2 = t;
      break;
    case 3:
      if (r < t)
        p1 = r - a, p2 = r, c1 = t, c2 = t + a;
      else
        p1 = r, p2 = r + a, c1 = t - a, c2 = t;
      break;
    case 4:
      if (r < t)
        p1 = r - a, p2 = r, c1 = t - a, c2 = t;
      else
        p1 = r, p2 = r + a, c1 = t - a, c2 = t;
      break;
    case 5:
      if (r < t)
        p1 = r, p2 = r + a, c1 = t - a, c2 = t;
      else
        p1 = r - a, p2 = r, c1 = t, c2 = t + a;
      break;
    default:  // 0 lowest, or none chosen
      break;
  }
  // Only a dipole-dipole reading has a transmitter dipole; the others one current pole.
  if (db::current_reading().SurveyType != db::SurveyType::DipoleDipole) c1 = c2 = t;
  ImportState& s = import_state();
  s.import_tx_dipole.ElectrodeA.Station = c1;
  s.import_tx_dipole.ElectrodeB.Station = c2;
  s.import_rx_dipole.ElectrodeA.Station = p1;
  s.import_rx_dipole.ElectrodeB.Station = p2;
}

}  // namespace orvex::import
