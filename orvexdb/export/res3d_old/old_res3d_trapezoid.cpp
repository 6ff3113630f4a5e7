// The older writer's trapezoidal mesh: the electrode at every node of its local node
// lists, line by line along the lines' own direction, found among the rows of its own
// readings query.
#include "export/res3d_old/old_res3d_writer.h"

#include "export/output_numbers.h"
#include "export/output_options.h"
#include "export/res3d/res3d_export_state.h"
#include "export/res3d/res3d_trapezoid_locator.h"
#include "export/res3d_old/old_res3d_reading_table.h"
#include "geometry/transforms/point_transform.h"

#include "dao/dao.h"

#include <string>
#include <vector>

namespace orvex::output {

namespace {

// Every row of the writer's readings query in its order, loaded or not.
std::vector<RowElectrodes> query_row_electrodes(kestrine::dao::Recordset& rs) {
  std::vector<RowElectrodes> rows;
  if (!rs.IsOpen() || (rs.IsBOF() && rs.IsEOF())) return rows;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    rows.push_back(read_row_electrodes(rs));
  }
  return rows;
}

}  // namespace

void write_old_res3d_trapezoid_locations(OutputFile& out, OldRes3dRun& run) {
  const OutputOptions& o = run.res3d.options;
  const Res3dRun& state = run.res3d;
  const bool map_mode = o.coordinate_mode == 1;
  // The nodes are local positions; the triangulation is held locally for "Local Grid".
  const TrapezoidLocator locator(query_row_electrodes(run.readings), false, map_mode);
  const std::vector<double>& xs = state.nodes.x_nodes.values;
  const std::vector<double>& ys = state.nodes.y_nodes.values;
  const bool along_y = run.table.line_orientation == -1;

  const auto write_node = [&](double node_x, double node_y) {
    double x = node_x, y = node_y, unused = db::kNullCoord;
    // With an active transform the loaded positions carry it; the look-ups do not.
    if (state.use_output_transform != 0)
      geometry::apply_point_transform(state.output_transform, geometry::transform_inverse, x, y,
                                      unused);
    const NodeLocation found = locator.locate(x, y);
    double out_x = node_x, out_y = node_y;
    if (map_mode) {
      ElectrodePoint p{found.map_x, found.map_y, 0};
      carry_output_transform(state, p);
      out_x = p.x, out_y = p.y;
    }
    out.write_line(along_y ? trapezoid_location_line(out_y, out_x, found.elevation, o)
                           : trapezoid_location_line(out_x, out_y, found.elevation, o));
  };
  const std::vector<double>& lines = along_y ? xs : ys;
  const std::vector<double>& along = along_y ? ys : xs;
  for (std::size_t a = 0; a < lines.size(); ++a) {
    out.write_line("Line " + number_text(static_cast<double>(a + 1), "0"));
    for (const double b : along) {
      if (along_y)
        write_node(lines[a], b);
      else
        write_node(b, lines[a]);
    }
  }
}

}  // namespace orvex::output
