#include "export/res3d/res3d_electrode_nodes.h"

#include "export/mesh_size_limit.h"
#include "export/output_file.h"
#include "export/output_numbers.h"
#include "export/output_options.h"
#include "export/res3d/res3d_export_state.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"
#include "geometry/transforms/point_transform.h"

#include "base/numbers.h"
#include "errors/error_report.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orvex::output {

ElectrodePoints electrode_points(const OutputReadingRecord& r) {
  return {
      {{r.C1X, r.C1Y, r.C1Z}, {r.C2X, r.C2Y, r.C2Z}, {r.P1X, r.P1Y, r.P1Z}, {r.P2X, r.P2Y, r.P2Z}}};
}

void apply_rounding_to_electrodes(int32_t mode, const OutputOptions& o, ElectrodePoints& points) {
  if (mode == move_to_xyz_node || mode == move_to_xy_node) {
    for (ElectrodePoint& p : points) {
      p.x = round_to_step(p.x, o.x_rounding);
      p.y = round_to_step(p.y, o.y_rounding);
    }
  }
  if ((mode == move_to_xyz_node || mode == move_to_z_node) && o.use_elevations != 0) {
    for (ElectrodePoint& p : points)
      if (p.z > geometry::null_coord_limit) p.z = round_to_step(p.z, o.elevation_rounding);
  }
}

void refine_node_list(SortedValueList& list, float max_cell, bool uniform) {
  if (list.count < 1) return;
  if (uniform) {
    const double first = list.values.front();
    const double span = list.values[static_cast<std::size_t>(list.count - 1)] - first;
    const double n = kestrine::base::round_half_even(span / max_cell + 1);
    if (!(n >= 1 && n <= std::numeric_limits<int32_t>::max()))
      throw std::overflow_error("Overflow");
    const auto count = static_cast<std::size_t>(n);
    list.values.resize(count);
    for (std::size_t k = 0; k < count; ++k)
      list.values[k] = first + static_cast<double>(k) * max_cell;
    // The nodes no longer stand where electrodes were; the counts keep what they held.
    list.occurrences.resize(count, 0);
    list.count = static_cast<int32_t>(count);
    return;
  }
  if (!(max_cell > 0)) return;
  for (int32_t a = list.count - 1; a >= 1; --a) {
    const double low = list.values[static_cast<std::size_t>(a - 1)];
    const double gap = list.values[static_cast<std::size_t>(a)] - low;
    if (!(static_cast<float>(gap) > max_cell)) continue;
    int32_t k = 1;
    while (static_cast<float>(gap / (k + 1)) > max_cell) ++k;
    std::vector<double> added;
    for (int32_t i = 1; i <= k; ++i) added.push_back(low + i * gap / (k + 1));
    list.insert_nodes(a, added);
  }
}

bool remote_electrode(int32_t survey_type, double x, double y, double px, double py,
                      bool transmitter) {
  const bool pole =
      transmitter ? pole_transmitter_array(survey_type) : pole_receiver_array(survey_type);
  return pole && (x != px || y != py);
}

namespace {

// The nodes refine_node_list leaves in the list, counted before it makes them.
double refined_node_count(const SortedValueList& list, float max_cell, bool uniform) {
  if (list.count < 1) return 0;
  const auto last = static_cast<std::size_t>(list.count - 1);
  if (uniform) return std::floor((list.values[last] - list.values.front()) / max_cell + 1.5);
  if (!(max_cell > 0)) return list.count;
  double n = list.count;
  for (std::size_t a = 1; a <= last; ++a)
    n += std::max(0.0, std::ceil((list.values[a] - list.values[a - 1]) / max_cell) - 1);
  return n;
}

void add_electrode(const ElectrodePoint& p, bool use_elevations, ElectrodeNodeLists& nodes,
                   OutputElevationList& points) {
  nodes.x_nodes.add(p.x);
  nodes.y_nodes.add(p.y);
  if (p.z > geometry::null_coord_limit && use_elevations) {
    add_output_elevation(0, p.x, p.y, p.z, points);
    nodes.elevations.add(p.z);
  }
}

void build_nodes(OutputSelectionState& selection, const OutputOptions& o,
                 ElectrodeNodeLists& nodes) {
  nodes.x_nodes.clear();
  nodes.y_nodes.clear();
  nodes.elevations.clear();
  const bool holes = res3d_drillholes_loaded();
  const int32_t n = selection.output_reading_count;
  const bool use_elevations = o.use_elevations != 0;
  for (int32_t k = 1; k <= n; ++k) {
    const OutputReadingRecord& r = output_record(selection, k);
    ElectrodePoints points = electrode_points(r);
    if (!holes) apply_rounding_to_electrodes(move_to_xyz_node, o, points);
    add_electrode(points[0], use_elevations, nodes, selection.output_elevations);
    if (o.res3d_exclude_c2 == 0 &&
        !remote_electrode(r.SurveyType, r.C2X, r.C2Y, r.C1X, r.C1Y, true))
      add_electrode(points[1], use_elevations, nodes, selection.output_elevations);
    add_electrode(points[2], use_elevations, nodes, selection.output_elevations);
    if (!remote_electrode(r.SurveyType, r.P2X, r.P2Y, r.P1X, r.P1Y, false))
      add_electrode(points[3], use_elevations, nodes, selection.output_elevations);
  }
  if (nodes.elevations.count == 0) {
    nodes.elevations.add(0);
    nodes.elevations.occurrences[0] = n;
  }
  refine_mesh_nodes(nodes, o);
}

}  // namespace

void refine_mesh_nodes(ElectrodeNodeLists& nodes, const OutputOptions& o) {
  if (o.res3d_trapezoidal_mesh != 0) return;
  const bool uniform =
      o.res3d_uniform_mesh != 0 && o.res3d_max_x_cell != 0 && o.res3d_max_y_cell != 0;
  // Refused before the lists are refined into it.
  const std::string too_large =
      mesh_size_refusal(refined_node_count(nodes.x_nodes, o.res3d_max_x_cell, uniform),
                        refined_node_count(nodes.y_nodes, o.res3d_max_y_cell, uniform), 1);
  if (!too_large.empty()) throw OutputError(too_large);
  refine_node_list(nodes.x_nodes, o.res3d_max_x_cell, uniform);
  refine_node_list(nodes.y_nodes, o.res3d_max_y_cell, uniform);
}

void build_res3d_electrode_nodes(Res3dRun& run, int32_t& status) {
  status = 0;
  try {
    build_nodes(run.selection, run.options, run.nodes);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while generating the inversion mesh: ", e);
    status = -1;
  }
}

}  // namespace orvex::output
