#include "export/res3d/res3d_mesh_section.h"

#include "export/output_options.h"
#include "export/res3d/res3d_export_state.h"
#include "export/res3d/res3d_grid_lines.h"
#include "geometry/geometry_state.h"
#include "util/numbers/print_zones.h"

#include "errors/error_report.h"

#include <algorithm>

namespace orvex::output {

namespace {

std::string number_item(int32_t value) { return util::PrintZoneLine().whole(value).str(); }

int32_t padded_count(int32_t nodes, float padding, int32_t count) {
  return padding > 0 ? nodes + 2 * std::max(count, 0) : nodes;
}

}  // namespace

void write_nonuniform_mesh(OutputFile& out, const Res3dRun& run, int32_t x_padding_count,
                           int32_t y_padding_count) {
  const OutputOptions& o = run.options;
  const ElectrodeNodeLists& nodes = run.nodes;
  struct Axis {
    const std::vector<double>* values;
    float padding;
    int32_t count;
  };
  Axis first{&nodes.x_nodes.values, o.res3d_x_padding, x_padding_count};
  Axis second{&nodes.y_nodes.values, o.res3d_y_padding, y_padding_count};
  if (o.res3d_swap_xy != 0) std::swap(first, second);
  out.write_line(number_item(
      padded_count(static_cast<int32_t>(first.values->size()), first.padding, first.count)));
  out.write_line(number_item(
      padded_count(static_cast<int32_t>(second.values->size()), second.padding, second.count)));
  out.write_line("Nonuniform grid");
  out.write_line("x-location of grid-lines");
  write_grid_line_block(out, *first.values, first.padding, first.count);
  out.write_line("y-location of grid-lines");
  write_grid_line_block(out, *second.values, second.padding, second.count);
}

void output_res3d_mesh(OutputFile& out, const Res3dRun& run, int32_t& status) {
  status = 0;
  try {
    const OutputOptions& o = run.options;
    geometry::GeometryState& g = geometry::geometry_state();
    if (o.coordinate_mode == 0 && g.elevation.point_count > 0)
      geometry::create_elevation_triangulation(0, g.elevation, g.survey_transform);
    if (res3d_drillholes_loaded()) {
      write_drillhole_mesh(out, o);
    } else if (o.res3d_trapezoidal_mesh != 0) {
      const ElectrodeNodeLists& nodes = run.nodes;
      out.write_line(number_item(nodes.x_nodes.count));
      out.write_line(number_item(nodes.y_nodes.count));
      write_trapezoidal_mesh(out, run);
    } else {
      write_nonuniform_mesh(out, run, o.res3d_x_padding_cells, o.res3d_y_padding_cells);
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while creating the red3d mesh: ", e);
    status = -1;
  }
}

}  // namespace orvex::output
