#include "export/ubc3d/mesh/mesh_view.h"

#include "util/numbers/number_format.h"
#include "view/control_event_guard.h"

#include <cmath>

namespace orvex::output {

namespace {

bool handlers_held() { return view::view_state().control_event_guard; }

const std::vector<double>& nodes_of(const std::array<MeshAxisDefinition, 3>& axes,
                                    MeshAxisIndex a) {
  return axes[static_cast<std::size_t>(a)].node_positions;
}

// The section's initial elevation span: the mesh depth with a tenth more, so the whole
// depth is in the picture below the 5 % margin over the top whatever its shape.
double section_span(double depth) { return depth * 1.1; }

}  // namespace

void MeshView::rebuild(const std::array<MeshAxisDefinition, 3>& axes) {
  const auto& xs = nodes_of(axes, kMeshAxisX);
  const auto& ys = nodes_of(axes, kMeshAxisY);
  const auto& zs = nodes_of(axes, kMeshAxisZ);
  x_view_min = xs.front();
  x_view_max = xs.back();
  x_view_centre = (x_view_min + x_view_max) / 2;
  x_span = x_view_max - x_view_min;
  y_view_min = ys.front();
  y_view_max = ys.back();
  y_view_centre = (y_view_min + y_view_max) / 2;
  y_span = y_view_max - y_view_min;
  // The elevations run downward: the first node is the top.
  z_view_min = zs.back();
  z_view_max = zs.front();
  z_view_centre = (z_view_min + z_view_max) / 2;
  const double depth = z_view_max - z_view_min;

  // Equal scales in X and Y, with a margin of 5 % or 10 %.
  const double r = (y_span / x_span) / (plan.inner_height / plan.inner_width);
  if (r > 1) {
    x_span = x_span * r * 1.05;
    y_span = y_span * 1.05;
  } else {
    y_span = y_span / r * 1.1;
    x_span = x_span * 1.1;
  }
  z_span = section_span(depth);
  z_view_max = zs.front() + 0.05 * z_span;
  z_view_min = z_view_max - z_span;
}

void MeshView::display_mesh(const std::array<MeshAxisDefinition, 3>& axes) {
  ++drawings;
  plan_lines.clear();
  section_lines.clear();
  for (const auto& axis : axes)
    if (axis.cell_count() == 0) return;

  if (view_scale == -1) rebuild(axes);
  if (!(view_scale > 0)) {
    view::ControlEventGuardScope guard;
    zoom_bar = 0;
  }
  view_scale = zoom_bar == 0 ? 1.0f : std::pow(kZoomStep, static_cast<float>(-zoom_bar));

  x_view_width = view_scale * x_span;
  x_view_min = x_view_centre - x_view_width / 2;
  x_view_max = x_view_centre + x_view_width / 2;
  x_factor = plan.width / x_view_width;
  y_view_height = view_scale * y_span;
  y_view_min = y_view_centre - y_view_height / 2;
  y_view_max = y_view_centre + y_view_height / 2;
  y_factor = plan.height / y_view_height;
  z_view_height = view_scale * z_span;
  z_view_min = z_view_max - z_view_height;
  z_factor = section.height / z_view_height;

  const auto& xs = nodes_of(axes, kMeshAxisX);
  const auto& ys = nodes_of(axes, kMeshAxisY);
  const auto& zs = nodes_of(axes, kMeshAxisZ);
  const auto px = [&](double x) { return (x - x_view_min) * x_factor; };
  const auto py = [&](double y) { return plan.height - (y - y_view_min) * y_factor; };
  const auto pz = [&](double z) { return section.height - (z - z_view_min) * z_factor; };
  for (const double x : xs) plan_lines.push_back({px(x), py(ys.front()), px(x), py(ys.back())});
  for (const double y : ys) plan_lines.push_back({px(xs.front()), py(y), px(xs.back()), py(y)});
  for (const double x : xs) section_lines.push_back({px(x), pz(zs.front()), px(x), pz(zs.back())});
  for (const double z : zs) section_lines.push_back({px(xs.front()), pz(z), px(xs.back()), pz(z)});
}

void MeshView::pan(int32_t& bar, int32_t v, double& centre, double extent, double* also,
                   const std::array<MeshAxisDefinition, 3>& axes) {
  if (handlers_held()) return;
  const double step = v / 10.0 * extent;
  centre -= step;
  if (also) *also -= step;
  display_mesh(axes);
  view::ControlEventGuardScope guard;
  bar = 0;
}

void MeshView::pan_x(int32_t v, const std::array<MeshAxisDefinition, 3>& axes) {
  pan(x_pan_bar, v, x_view_centre, x_view_width, nullptr, axes);
}

void MeshView::pan_y(int32_t v, const std::array<MeshAxisDefinition, 3>& axes) {
  pan(y_pan_bar, v, y_view_centre, y_view_height, nullptr, axes);
}

void MeshView::pan_z(int32_t v, const std::array<MeshAxisDefinition, 3>& axes) {
  pan(z_pan_bar, v, z_view_centre, z_view_height, &z_view_max, axes);
}

void MeshView::zoom(int32_t v, const std::array<MeshAxisDefinition, 3>& axes) {
  if (handlers_held()) return;
  view::ControlEventGuardScope guard;
  zoom_bar = v;
  display_mesh(axes);
}

void MeshView::reset(const std::array<MeshAxisDefinition, 3>& axes) {
  view_scale = -1;
  display_mesh(axes);
}

void MeshView::read_out_plan(double x, double y) {
  if (!(x_factor > 0)) return;
  status_x = util::format_pattern(x / x_factor + x_view_min, "0.0");
  status_y = util::format_pattern((plan.height - y) / y_factor + y_view_min, "0.0");
}

void MeshView::read_out_section(double x, double y) {
  if (!(x_factor > 0)) return;
  status_x = util::format_pattern(x / x_factor + x_view_min, "0.0");
  status_y = util::format_pattern((section.height - y) / z_factor + z_view_min, "0.0");
}

}  // namespace orvex::output
