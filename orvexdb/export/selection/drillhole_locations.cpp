#include "export/selection/drillhole_locations.h"

#include "export/selection/electrode_line_columns.h"
#include "export/selection/output_selection_state.h"

#include "base/numbers.h"
#include "base/text.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "dbmaint/drillholes/drillhole_list.h"
#include "dbmaint/locations/location_state.h"

#include <array>
#include <cmath>
#include <string>

namespace orvex::output {

namespace {

using kestrine::dao::Value;

double number_of(kestrine::dao::Recordset& rs, const std::string& column, double null_value) {
  const Value v = rs.Fields(column).value();
  return v.is_null() ? null_value : v.as_double();
}

constexpr const auto& kElectrodes = electrode_line_columns;

// Places one electrode of a hole; false when its station is not in the table.
bool place_in_hole(double hole_number, const OutputOptions& o, OutputElectrode& e) {
  auto rs = db::open_kept(db::survey_database().database,
                          "SELECT X, Y, Depth FROM [Drillhole Electrodes] WHERE HoleNumber = ? "
                          "AND Station = ?",
                          {Value(static_cast<double>(std::llround(hole_number))),
                           Value(static_cast<double>(std::llround(e.station)))});
  if (rs.IsEOF()) return false;
  const double depth = number_of(rs, "Depth", 0);
  e.x = number_of(rs, "X", 0);
  e.y = number_of(rs, "Y", 0);
  const bool rounded =
      (o.move_electrodes == 1 || o.move_electrodes == 2) && o.elevation_rounding != 0;
  e.z =
      rounded
          ? -(o.elevation_rounding * kestrine::base::round_half_even(depth / o.elevation_rounding))
          : -depth;
  // Depth below the surface, positive down, whatever the sign convention of Z.
  e.depth = -e.z;
  return true;
}

}  // namespace

void get_drillhole_locations(kestrine::dao::Recordset& readings, WorkingElectrodes& electrodes,
                             int16_t& doPoint, DrillholeLineCache& cache, const OutputOptions& o) {
  const std::array<OutputElectrode*, 4> working{&electrodes.C1, &electrodes.C2, &electrodes.P1,
                                                &electrodes.P2};
  if (o.coordinate_mode == 1) {
    for (std::size_t i = 0; i < kElectrodes.size(); ++i) {
      const std::string name = kElectrodes[i].name;
      OutputElectrode& e = *working[i];
      e.x = number_of(readings, "Map" + name + "X", 0);
      e.y = number_of(readings, "Map" + name + "Y", 0);
      e.depth = number_of(readings, name + "Depth", 0);
      e.z = -e.depth;
    }
    return;
  }
  for (std::size_t i = 0; i < kElectrodes.size(); ++i) {
    const std::string name = kElectrodes[i].name;
    OutputElectrode& e = *working[i];
    const Value label = readings.Fields(kElectrodes[i].line).value();
    const std::string line =
        label.is_null() ? std::string() : std::string(kestrine::base::trim_blanks(label.as_text()));
    dbmaint::find_drillhole_index(line, cache.names[i], cache.indices[i]);
    const int32_t k = cache.indices[i];
    if (k <= 0) {
      e.x = number_of(readings, name + "X", 0);
      e.y = number_of(readings, name + "Y", 0);
      e.z = number_of(readings, name + "Z", -1.0e32);
      continue;
    }
    dbmaint::mark_drillhole_used(k);
    if (!place_in_hole(number_of(readings, kElectrodes[i].line_number, 0), o, e)) doPoint = 0;
  }
}

}  // namespace orvex::output
