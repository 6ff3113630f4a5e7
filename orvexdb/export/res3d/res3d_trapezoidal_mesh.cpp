// The trapezoidal form of the Res3dinv mesh: for every pair of node values the position
// and elevation of the electrode standing there, line by line. Every look-up works in
// the coordinates the selection holds (the output transform undone): map positions with
// "Map coordinates", local ones with "Local Grid".
#include "export/res3d/res3d_mesh_section.h"

#include "db/db_helpers.h"
#include "db/null_values.h"
#include "db/survey_database.h"
#include "export/output_options.h"
#include "export/res3d/res3d_export_state.h"
#include "export/res3d/res3d_trapezoid_locator.h"
#include "export/selection/output_selection_state.h"
#include "geometry/transforms/point_transform.h"
#include "util/numbers/number_format.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvex::output {

namespace {

// The rows of [Readings Data Table] that went into the selection's records, in the
// selection's order.
std::vector<RowElectrodes> selected_row_electrodes(const OutputSelectionState& state) {
  std::unordered_set<int32_t> wanted;
  for (std::size_t r = 0; r < state.selected_row_ids.size(); ++r)
    if (r < state.selected_row_records.size() && state.selected_row_records[r] > 0)
      wanted.insert(state.selected_row_ids[r]);
  std::unordered_map<int32_t, RowElectrodes> by_id;
  if (!wanted.empty()) {
    std::string columns = "ReadingID";
    for (const char* e : trapezoid_lookup_order) {
      const std::string n = e;
      columns += ", " + n + "X, " + n + "Y, Map" + n + "X, Map" + n + "Y, " + n + "Z";
    }
    kestrine::dao::Recordset rs = db::open_kept(
        db::survey_database().database, "SELECT " + columns + " FROM [Readings Data Table]");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const int32_t id = rs.Fields("ReadingID").value().as_long();
      if (!wanted.contains(id)) continue;
      by_id.emplace(id, read_row_electrodes(rs));
    }
    rs.Close();
  }
  std::vector<RowElectrodes> rows;
  for (std::size_t r = 0; r < state.selected_row_ids.size(); ++r) {
    if (r >= state.selected_row_records.size() || state.selected_row_records[r] <= 0) continue;
    const auto found = by_id.find(state.selected_row_ids[r]);
    if (found != by_id.end()) rows.push_back(found->second);
  }
  return rows;
}

}  // namespace

void write_trapezoidal_mesh(OutputFile& out, const Res3dRun& state) {
  const OutputOptions& o = state.options;
  // The nodes, the selection and the triangulation are all in the output coordinates.
  const bool map_mode = o.coordinate_mode == 1;
  const TrapezoidLocator locator(selected_row_electrodes(state.selection), map_mode, map_mode);
  out.write_line("Trapezoidal Grid used");
  out.write_line("Location of electrodes given by line");
  const std::vector<double>& xs = state.nodes.x_nodes.values;
  const std::vector<double>& ys = state.nodes.y_nodes.values;
  for (std::size_t j = 0; j < ys.size(); ++j) {
    out.write_line("Line " + util::format_pattern(static_cast<double>(j + 1), "0"));
    for (const double node_x : xs) {
      double x = node_x, y = ys[j], unused = db::kNullCoord;
      if (state.use_output_transform != 0)
        geometry::apply_point_transform(state.output_transform, geometry::transform_inverse, x, y,
                                        unused);
      const NodeLocation found = locator.locate(x, y);
      double out_x = node_x, out_y = ys[j];
      if (o.coordinate_mode == 1) {
        // The map position, in the output's coordinates like every other position.
        out_x = found.map_x;
        out_y = found.map_y;
        if (state.use_output_transform != 0)
          geometry::apply_point_transform(state.output_transform, geometry::transform_forward,
                                          out_x, out_y, unused);
      }
      out.write_line(trapezoid_location_line(out_x, out_y, found.elevation, o));
    }
  }
  out.write_line(
      "Type of geometric factor (0=horizontal distance, 1=linear distance, 2=user "
      "defined)");
  out.write_line("0");
}

}  // namespace orvex::output
