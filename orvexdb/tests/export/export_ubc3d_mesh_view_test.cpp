// The plan and section of the mesh editor: the fit of the initial view, zoom, panning,
// the read-out and the node lines in picture units.
#include "export/ubc3d/mesh/mesh_view.h"
#include "util/numbers/number_format.h"
#include "view/control_event_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace orvex::output {
namespace {

MeshAxisDefinition mesh_view_axis(std::vector<double> nodes) {
  MeshAxisDefinition axis;
  for (std::size_t i = 1; i < nodes.size(); ++i)
    axis.cell_widths.push_back(std::abs(nodes[i] - nodes[i - 1]));
  axis.node_positions = std::move(nodes);
  return axis;
}

class MeshViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A plan twice as wide as high, a section as wide and half as high.
    view_.plan = {400, 200, 400, 200};
    view_.section = {400, 100, 400, 100};
    view_.view_scale = -1;
  }
  // 3 x 2 x 2 cells: X 0..1000, Y 0..250, elevation 300 down to 100.
  std::array<MeshAxisDefinition, 3> axes_{mesh_view_axis({0, 250, 750, 1000}),
                                          mesh_view_axis({0, 100, 250}),
                                          mesh_view_axis({300, 250, 100})};
  MeshView view_;
};

struct MeshFitCase {
  const char* name;
  double y_extent;
  double x_span, y_span;
};

void PrintTo(const MeshFitCase& c, std::ostream* os) { *os << c.name; }

class MeshViewFit : public MeshViewTest, public ::testing::WithParamInterface<MeshFitCase> {};

TEST_P(MeshViewFit, PlanFittedToThePictureWithEqualScales) {
  const auto& c = GetParam();
  axes_[kMeshAxisY] = mesh_view_axis({0, c.y_extent / 2, c.y_extent});
  view_.display_mesh(axes_);
  EXPECT_DOUBLE_EQ(view_.x_span, c.x_span);
  EXPECT_DOUBLE_EQ(view_.y_span, c.y_span);
  EXPECT_DOUBLE_EQ(view_.x_view_min, 500 - c.x_span / 2);
  EXPECT_DOUBLE_EQ(view_.x_view_max, 500 + c.x_span / 2);
  EXPECT_DOUBLE_EQ(view_.x_factor, view_.y_factor);
  EXPECT_EQ(view_.view_scale, 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshViewFit,
                         ::testing::Values(MeshFitCase{"WideMesh", 250, 1100, 550},
                                           MeshFitCase{"SquareMesh", 1000, 2100, 1050}));

TEST_F(MeshViewTest, SectionShowsTheWholeDepthBelowItsTopMargin) {
  view_.display_mesh(axes_);
  EXPECT_GT(view_.z_span, 0);
  EXPECT_DOUBLE_EQ(view_.z_view_max, 300 + 0.05 * view_.z_span);
  EXPECT_LE(view_.z_view_min, 100);
  EXPECT_DOUBLE_EQ(view_.z_view_max - view_.z_view_min, view_.z_span);
}

TEST_F(MeshViewTest, ZoomKeepsThePlanCentreAndTheSectionTop) {
  view_.display_mesh(axes_);
  const double top = view_.z_view_max;
  for (const auto& [bar, scale] :
       std::vector<std::pair<int, double>>{{5, 0.09997}, {-2, 2.512225}}) {
    view_.zoom(bar, axes_);
    EXPECT_NEAR(view_.view_scale, scale, 1e-5) << bar;
    EXPECT_EQ(view_.zoom_bar, bar);
    EXPECT_NEAR(view_.x_view_width, scale * 1100, 1e-2);
    EXPECT_DOUBLE_EQ((view_.x_view_min + view_.x_view_max) / 2, 500);
    EXPECT_DOUBLE_EQ((view_.y_view_min + view_.y_view_max) / 2, 125);
    EXPECT_DOUBLE_EQ(view_.z_view_max, top);
    EXPECT_NEAR(view_.z_view_min, top - view_.view_scale * view_.z_span, 1e-9);
  }
}

TEST_F(MeshViewTest, PanMovesATenthAndTheBarSpringsBack) {
  view_.display_mesh(axes_);
  const double x_before = view_.plan_lines.front().x1;
  const double top_before = view_.z_view_max;
  view_.pan_x(1, axes_);
  EXPECT_DOUBLE_EQ(view_.plan_lines.front().x1 - x_before, view_.plan.width / 10);
  EXPECT_EQ(view_.x_pan_bar, 0);
  view_.pan_z(2, axes_);
  EXPECT_DOUBLE_EQ(view_.z_view_max, top_before - 0.2 * view_.z_view_height);
  // While the handlers are held off nothing moves.
  const double centre = view_.y_view_centre;
  {
    view::ControlEventGuardScope guard;
    view_.pan_y(3, axes_);
    view_.zoom(4, axes_);
  }
  EXPECT_EQ(view_.y_view_centre, centre);
  EXPECT_EQ(view_.zoom_bar, 0);
}

TEST_F(MeshViewTest, ReadOutStartsWithTheFirstDrawing) {
  view_.read_out_plan(10, 10);
  EXPECT_EQ(view_.status_x, "");
  view_.display_mesh(axes_);
  view_.read_out_plan(0, view_.plan.height);
  EXPECT_EQ(view_.status_x, "-50.0");
  EXPECT_EQ(view_.status_y, "-150.0");
  view_.read_out_section(view_.section.width / 2, 0);
  EXPECT_EQ(view_.status_x, "500.0");
  EXPECT_EQ(view_.status_y, util::format_pattern(view_.z_view_max, "0.0"));
}

TEST_F(MeshViewTest, NodeLinesInPictureUnits) {
  view_.display_mesh(axes_);
  ASSERT_EQ(view_.plan_lines.size(), 4u + 3u);
  ASSERT_EQ(view_.section_lines.size(), 4u + 3u);
  const auto px = [&](double x) { return (x - view_.x_view_min) * view_.x_factor; };
  const auto py = [&](double y) {
    return view_.plan.height - (y - view_.y_view_min) * view_.y_factor;
  };
  const auto pz = [&](double z) {
    return view_.section.height - (z - view_.z_view_min) * view_.z_factor;
  };
  EXPECT_EQ(view_.plan_lines[1], (MeshLine{px(250), py(0), px(250), py(250)}));
  EXPECT_EQ(view_.plan_lines[5], (MeshLine{px(0), py(100), px(1000), py(100)}));
  EXPECT_EQ(view_.section_lines[3], (MeshLine{px(1000), pz(300), px(1000), pz(100)}));
  EXPECT_EQ(view_.section_lines[5], (MeshLine{px(0), pz(250), px(1000), pz(250)}));
}

TEST_F(MeshViewTest, AnAxisWithoutCellsLeavesBothPicturesBlank) {
  view_.display_mesh(axes_);
  axes_[kMeshAxisY] = MeshAxisDefinition{};
  view_.display_mesh(axes_);
  EXPECT_TRUE(view_.plan_lines.empty());
  EXPECT_TRUE(view_.section_lines.empty());
}

TEST_F(MeshViewTest, ResetRebuildsTheViewWithOneDrawing) {
  view_.display_mesh(axes_);
  const MeshView initial = view_;
  view_.pan_x(-3, axes_);
  view_.zoom(7, axes_);
  const int64_t drawings = view_.drawings;
  view_.reset(axes_);
  EXPECT_EQ(view_.drawings, drawings + 1);
  EXPECT_EQ(view_.zoom_bar, 0);
  EXPECT_EQ(view_.view_scale, 1);
  EXPECT_EQ(view_.plan_lines, initial.plan_lines);
  EXPECT_EQ(view_.section_lines, initial.section_lines);
}

}  // namespace
}  // namespace orvex::output
