// The plan (X right, Y up) and section (X right, elevation up) of the mesh editor: the
// whole mesh of three axes drawn to scale as node lines, with panning by tenths of the
// view, a zoom bar of factor 1.585 a step and a coordinate read-out. Both pictures share
// the X scale and edges; the section is anchored at its top edge. Lines are kept in
// picture units, for the form to paint.
#pragma once

#include "export/ubc3d/mesh/mesh_axis.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::output {

// A picture's outer size (the scale factors use it) and its inner drawing area (the fit
// of the plan uses it), in picture units.
struct MeshPictureSize {
  double width = 0, height = 0;
  double inner_width = 0, inner_height = 0;
};

struct MeshLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const MeshLine&) const = default;
};

class MeshView {
 public:
  // The zoom bar runs from -2 to 10, the three pan bars from -10 to 10.
  static constexpr int32_t kZoomMin = -2, kZoomMax = 10, kPanRange = 10;
  // Five zoom steps are close to a factor 10.
  static constexpr float kZoomStep = 1.585f;

  // The pictures as the dialog lays them out (6840 x 4110 and 6840 x 2730 twips at 15
  // twips a pixel, less a border of 2); the form puts in their present sizes.
  MeshPictureSize plan{456, 274, 452, 270};
  MeshPictureSize section{456, 182, 452, 178};

  // -1: the next drawing rebuilds the view from the mesh; else the zoom factor of the
  // last drawing (1 shows the initial view, smaller values zoom in).
  float view_scale = 0;
  double x_span = 0, y_span = 0, z_span = 0;
  double x_view_width = 0, y_view_height = 0, z_view_height = 0;
  double x_factor = 0, y_factor = 0, z_factor = 0;
  double x_view_min = 0, x_view_max = 0, x_view_centre = 0;
  double y_view_min = 0, y_view_max = 0, y_view_centre = 0;
  double z_view_min = 0, z_view_max = 0, z_view_centre = 0;

  // The bars: VScroll_mesh_scale and the pan bars, which spring back to 0 after a step.
  int32_t zoom_bar = 0;
  int32_t x_pan_bar = 0, y_pan_bar = 0, z_pan_bar = 0;

  // What the last drawing left in the pictures; both empty while an axis has no cells.
  std::vector<MeshLine> plan_lines, section_lines;
  // Counts the drawings, so a form repaints its pictures only when they changed.
  int64_t drawings = 0;

  // The status bar's two panels: X, and Y over the plan or elevation over the section.
  std::string status_x, status_y;

  // Clears both pictures and draws the mesh, rebuilding the view first when
  // view_scale is -1.
  void display_mesh(const std::array<MeshAxisDefinition, 3>& axes);

  // A pan bar moved to v: the view moves by v tenths of its width (height), the mesh is
  // redrawn and the bar goes back to 0. Nothing happens while the windows' handlers are
  // held off.
  void pan_x(int32_t v, const std::array<MeshAxisDefinition, 3>& axes);
  void pan_y(int32_t v, const std::array<MeshAxisDefinition, 3>& axes);
  void pan_z(int32_t v, const std::array<MeshAxisDefinition, 3>& axes);
  // The zoom bar moved to v: redrawn at factor 1.585^-v; the bar keeps its value.
  void zoom(int32_t v, const std::array<MeshAxisDefinition, 3>& axes);
  // "Reset": the view rebuilt from the mesh, the zoom bar at 0.
  void reset(const std::array<MeshAxisDefinition, 3>& axes);

  // The mouse at (x, y) of a picture, in picture units from its top left.
  void read_out_plan(double x, double y);
  void read_out_section(double x, double y);

 private:
  void rebuild(const std::array<MeshAxisDefinition, 3>& axes);
  void pan(int32_t& bar, int32_t v, double& centre, double extent, double* also,
           const std::array<MeshAxisDefinition, 3>& axes);
};

}  // namespace orvex::output
