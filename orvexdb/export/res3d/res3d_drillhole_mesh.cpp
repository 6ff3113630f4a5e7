// The drillhole form of the Res3dinv mesh: square cells over the collars with fixed
// padding lines, the measurement-type lines and the holes' electrodes as subsurface
// point electrodes.
#include "export/res3d/res3d_mesh_section.h"

#include "db/db_helpers.h"
#include "db/null_values.h"
#include "db/survey_database.h"
#include "dbmaint/locations/location_state.h"
#include "export/output_numbers.h"
#include "export/output_options.h"
#include "export/res3d/res3d_data_fields.h"
#include "export/res3d/res3d_electrode_nodes.h"
#include "util/numbers/number_format.h"

#include "base/numbers.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::output {

namespace {

// The nearest whole number, halves to even, as a count that must fit 32 bits.
int32_t whole_count(double value) {
  const double n = kestrine::base::round_half_even(value);
  if (!(std::abs(n) <= 2147483647.0)) throw std::overflow_error("Overflow");
  return static_cast<int32_t>(n);
}

double step_down(double value, double step) {
  const double v = round_to_step(value, step);
  return v > value ? v - step : v;
}
double step_up(double value, double step) {
  const double v = round_to_step(value, step);
  return v < value ? v + step : v;
}

// lo - 7d, lo - 3d, lo - d, lo + k d (k = 0..n), then 1, 3 and 7 cells beyond the last.
std::string drillhole_grid_line(double lo, double d, int32_t n) {
  std::vector<double> lines{lo - 7 * d, lo - 3 * d, lo - d};
  for (int32_t k = 0; k <= n; ++k) lines.push_back(lo + k * d);
  const double hi = lo + n * d;
  for (const double beyond : {hi + d, hi + 3 * d, hi + 7 * d}) lines.push_back(beyond);
  std::string text;
  for (const double v : lines) {
    if (!text.empty()) text += ' ';
    text += util::format_pattern(v, "0.0");
  }
  return text;
}

struct HoleElectrode {
  double x = 0, y = 0, z = 0;
};

std::vector<HoleElectrode> hole_electrodes(const std::string& hole_id) {
  kestrine::dao::Recordset rs =
      db::open_kept(db::survey_database().database,
                    "SELECT X, Y, Z FROM [Drillhole Electrodes] WHERE HoleID = ? ORDER BY Z DESC",
                    {kestrine::dao::Value(hole_id)});
  std::vector<HoleElectrode> rows;
  for (; !rs.IsEOF(); rs.MoveNext())
    rows.push_back({db::field_value_or_null(rs.Fields("X").value()),
                    db::field_value_or_null(rs.Fields("Y").value()),
                    db::field_value_or_null(rs.Fields("Z").value())});
  rs.Close();
  return rows;
}

std::string hole_field(double value) { return fitted_number_cell(value, "0.00", 12, false); }

}  // namespace

void write_drillhole_mesh(OutputFile& out, const OutputOptions& o) {
  dbmaint::DrillholeList& holes = dbmaint::location_state().drillholes;
  if (holes.Count < 1) throw std::runtime_error("There are no drillholes in the list");
  double x_lo = holes.hole(1).X, x_hi = x_lo, y_lo = holes.hole(1).Y, y_hi = y_lo;
  for (int32_t h = 2; h <= holes.Count; ++h) {
    x_lo = std::min(x_lo, holes.hole(h).X);
    x_hi = std::max(x_hi, holes.hole(h).X);
    y_lo = std::min(y_lo, holes.hole(h).Y);
    y_hi = std::max(y_hi, holes.hole(h).Y);
  }
  const double rx = o.x_rounding, ry = o.y_rounding;
  x_lo = step_down(x_lo, rx);
  x_hi = step_up(x_hi, rx);
  y_lo = step_down(y_lo, ry);
  y_hi = step_up(y_hi, ry);

  const double ex = rx * whole_count((x_hi - x_lo) / rx);
  int32_t nx = whole_count(ex / rx);
  if (nx == 0) nx = 1;
  if (static_cast<float>(ex / nx) > static_cast<float>(rx)) ++nx;
  const double d = ex / nx;
  if (!(d > 0)) throw std::runtime_error("The drillhole collars give a mesh cell width of 0");
  // Every Y cell is d wide: as many as cover the collars' Y extent, at least one.
  const double y_cells = std::ceil((y_hi - y_lo) / d - 1e-9);
  if (!(y_cells <= 2147483647.0)) throw std::overflow_error("Overflow");
  const int32_t ny = std::max(1, static_cast<int32_t>(y_cells));

  out.write_line(util::format_pattern(nx + 7, "0") + "," + util::format_pattern(ny + 7, "0"));
  out.write_line("Nonuniform grid");
  out.write_line("x-location of grid-lines");
  out.write_line(drillhole_grid_line(x_lo, d, nx));
  out.write_line("y-location of grid-lines");
  out.write_line(drillhole_grid_line(y_lo, d, ny));
  write_res3d_measurement_lines(out, o);
  out.write_line(o.res3d_exclude_c2 != 0 ? "Point Electrodes outside grid present"
                                         : "Point Electrodes Present");
  out.write_line("Number of point electrodes");

  std::vector<std::vector<HoleElectrode>> rows;
  int64_t point_count = 0;
  for (int32_t h = 1; h <= holes.Count; ++h) {
    rows.push_back(hole_electrodes(holes.hole(h).HoleID));
    std::set<double> depths;
    for (const HoleElectrode& e : rows.back()) depths.insert(e.z);
    point_count += static_cast<int64_t>(depths.size());
  }
  out.write_line(util::format_pattern(static_cast<double>(point_count), "0"));
  out.write_line("Subsurface point electrodes present");
  out.write_line("Compressed format used for point electrodes coordinates");
  int64_t n = 0;
  for (int32_t h = 1; h <= holes.Count; ++h) {
    const double rl = holes.hole(h).RL;
    for (const HoleElectrode& e : rows[static_cast<std::size_t>(h - 1)]) {
      const double depth = kestrine::base::round_half_even(rl - e.z);
      out.write_line(util::format_pattern(static_cast<double>(++n), "0") + " " + hole_field(e.x) +
                     " " + hole_field(e.y) + "  0.0  " + hole_field(depth));
    }
  }
}

}  // namespace orvex::output
