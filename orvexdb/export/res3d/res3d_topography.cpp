#include "export/res3d/res3d_topography.h"

#include "db/null_values.h"
#include "export/output_numbers.h"
#include "export/output_options.h"
#include "export/res3d/res3d_electrode_nodes.h"
#include "export/res3d/res3d_export_state.h"
#include "export/res3d/res3d_grid_lines.h"
#include "export/res3d/res3d_ground.h"
#include "geometry/transforms/point_transform.h"
#include "util/numbers/number_format.h"

#include "errors/error_report.h"

#include <string>
#include <vector>

namespace orvex::output {

void write_res3d_topography(const std::filesystem::path& topo_path, OutputFile& out,
                            const Res3dRun& state, int32_t x_padding_count,
                            int32_t y_padding_count) {
  const OutputOptions& o = state.options;
  const std::vector<double> xs =
      padded_axis(state.nodes.x_nodes.values, o.res3d_x_padding, x_padding_count);
  const std::vector<double> ys =
      padded_axis(state.nodes.y_nodes.values, o.res3d_y_padding, y_padding_count);
  const bool map_mode = o.coordinate_mode == 1;
  // grid[i][j]: the node of X index i and Y index j.
  std::vector<std::vector<float>> grid(xs.size(), std::vector<float>(ys.size(), 0.0f));
  OutputFile topo(topo_path);
  topo.write_line("X, Y, Z");
  for (std::size_t i = 0; i < xs.size(); ++i) {
    for (std::size_t j = 0; j < ys.size(); ++j) {
      double x = xs[i], y = ys[j], unused = db::kNullCoord;
      const std::string position =
          util::format_pattern(x, "0.00") + " " + util::format_pattern(y, "0.00");
      if (state.use_output_transform != 0)
        geometry::apply_point_transform(state.output_transform, geometry::transform_inverse, x, y,
                                        unused);
      double elevation = map_mode
                             ? res3d_ground_elevation(x, y, db::kNullCoord, db::kNullCoord, x, y)
                             : res3d_ground_elevation(x, y, x, y, db::kNullCoord, db::kNullCoord);
      if (o.elevation_rounding > 0) elevation = round_to_step(elevation, o.elevation_rounding);
      grid[i][j] = static_cast<float>(elevation);
      topo.write_line(position + " " + util::format_pattern(elevation, "0.00"));
    }
  }
  topo.finish();

  if (o.res3d_point_electrodes != 0) {
    for (int k = 0; k < 5; ++k) out.write_line("0");
    return;
  }
  out.write_line("Topography");
  out.write_line("2");
  const bool swapped = o.res3d_swap_xy != 0;
  const std::size_t lines = swapped ? xs.size() : ys.size();
  const std::size_t per_line = swapped ? ys.size() : xs.size();
  for (std::size_t a = 0; a < lines; ++a) {
    std::string line;
    for (std::size_t b = 0; b < per_line; ++b) {
      const float z = swapped ? grid[a][b] : grid[b][a];
      line += " " + util::format_pattern(z, "0.0");
    }
    out.write_line(line);
  }
}

void output_res3d_topo(const std::filesystem::path& topo_path, OutputFile& out, const Res3dRun& run,
                       int32_t& status) {
  status = 0;
  try {
    const OutputOptions& o = run.options;
    write_res3d_topography(topo_path, out, run, o.res3d_x_padding_cells, o.res3d_y_padding_cells);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while creating the red3d topo: ", e);
    status = -1;
  }
}

}  // namespace orvex::output
