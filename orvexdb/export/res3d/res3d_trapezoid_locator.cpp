#include "export/res3d/res3d_trapezoid_locator.h"

#include "dbmaint/locations/station_criteria.h"
#include "dbmaint/locations/transform_table.h"
#include "export/output_options.h"
#include "export/res3d/res3d_ground.h"
#include "geometry/transforms/point_transform.h"
#include "util/numbers/number_format.h"

#include <charconv>
#include <cmath>

namespace orvex::output {

namespace {

// A position as the look-up criteria compare it: rounded to one decimal.
double criteria_value(double v) {
  const std::string text = dbmaint::criteria_position(v);
  double parsed = v;
  std::from_chars(text.data(), text.data() + text.size(), parsed);
  return parsed;
}

double column_or_unset(kestrine::dao::Recordset& rs, const std::string& name) {
  const kestrine::dao::Value v = rs.Fields(name).value();
  return v.is_null() ? db::kNullCoord : v.as_double();
}

}  // namespace

RowElectrodes read_row_electrodes(kestrine::dao::Recordset& rs) {
  RowElectrodes row;
  for (std::size_t k = 0; k < trapezoid_lookup_order.size(); ++k) {
    const std::string n = trapezoid_lookup_order[k];
    row[k] = {column_or_unset(rs, n + "X"), column_or_unset(rs, n + "Y"),
              column_or_unset(rs, "Map" + n + "X"), column_or_unset(rs, "Map" + n + "Y"),
              column_or_unset(rs, n + "Z")};
  }
  return row;
}

NodeLocation TrapezoidLocator::locate(double x, double y) const {
  const dbmaint::StationMapLocation station = nodes_are_map_
                                                  ? dbmaint::get_station_at_map_position(x, y)
                                                  : dbmaint::get_station_map_location(x, y);
  if (station.station >= 0) return {station.x, station.y, station.elevation};
  if (const RowElectrode* e = electrode_at(x, y)) return {e->map_x, e->map_y, e->z};
  // The topography grids are asked at the map position; the triangulation where it
  // holds its nodes.
  const double tx = triangulation_in_map_ ? station.x : x;
  const double ty = triangulation_in_map_ ? station.y : y;
  return {station.x, station.y,
          res3d_ground_elevation(tx, ty, db::kNullCoord, db::kNullCoord, station.x, station.y)};
}

const RowElectrode* TrapezoidLocator::electrode_at(double x, double y) const {
  const double cx = criteria_value(x), cy = criteria_value(y);
  for (std::size_t k = 0; k < trapezoid_lookup_order.size(); ++k) {
    for (const RowElectrodes& row : rows_) {
      const RowElectrode& e = row[k];
      const double ex = nodes_are_map_ ? e.map_x : e.local_x;
      const double ey = nodes_are_map_ ? e.map_y : e.local_y;
      if (std::abs(ex - cx) + std::abs(ey - cy) < 1) return &e;
    }
  }
  return nullptr;
}

std::string trapezoid_location_line(double first, double second, double elevation,
                                    const OutputOptions& o) {
  std::string line =
      util::format_pattern(first, "0.00") + " " + util::format_pattern(second, "0.00");
  if (elevation > geometry::null_coord_limit && o.use_elevations != 0)
    return line + " " + util::format_pattern(elevation, "0.00");
  return line + "  0";
}

}  // namespace orvex::output
