// The display window members on a viewer showing a real grid: zoom, the replayed wheel,
// the image limits, the viewer settings, the coordinate display transform and dropped
// files; and the clearing members.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/display/grid_file_kind.h"
#include "viewer_library_fixture.h"

#include "support/test_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace qelgrid::viewer {
namespace {

namespace fs = std::filesystem;
using kestrine::testing::testdata;

// A viewer that counts its loads and the order of the file-changed event.
class WindowTestViewer : public GridViewer {
 public:
  WindowTestViewer() {
    connect(this, &GridViewer::GridFileChanged, this,
            [this](QString& name) { order.push_back("changed " + name.toStdString()); });
  }
  qint32 LoadGrid(bool& doReload) override {
    order.push_back(doReload ? "load true" : "load false");
    return GridViewer::LoadGrid(doReload);
  }
  std::vector<std::string> order;
};

class ViewerDisplayWindowTest : public qelgrid::testing::ViewerLibraryTest {
 protected:
  void load_om(GridViewer& v) {
    v.setGridfile(QString::fromStdString(testdata("geosoft-grids/om_float.grd").string()));
    bool reload = true;
    ASSERT_EQ(v.LoadGrid(reload), 0);
    ASSERT_GT(v.state().units_per_pixel, 0);
  }
};

TEST_F(ViewerDisplayWindowTest, ZoomBelowOneShowsTheFullExtent) {
  GridViewer v;
  load_om(v);
  double scale = 4;
  v.set_zoom_window(scale, 10, 0);
  EXPECT_EQ(v.state().zoom_scale, 4);
  scale = 0.5;
  v.set_zoom_window(scale, 1000, 1000);
  EXPECT_EQ(scale, 1.0) << "the caller's scale too";
  EXPECT_EQ(v.state().zoom_scale, 1.0);
  // The fit to the picture works with the picture's single-precision aspect.
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(v.state().display_window[i], v.state().full_view_window[i], 1e-5) << i;
}

TEST_F(ViewerDisplayWindowTest, ReplayedWheelZoomsAboutTheSnappedPixel) {
  GridViewer v;
  load_om(v);
  GridViewerState& s = v.state();
  v.cursor_section().mode = CursorModeZoomin;
  enumViewerEvent scroll = MouseScroll;
  qint16 button = 0;
  double zoom = 1, x = 20.3, y = 3.7, cpxmin = -120, cpxmax = 0, cpymin = 0, cpymax = 0;
  qint32 ierr = 5;
  const double upp = s.units_per_pixel;
  const double px = std::nearbyint((x - s.display_window[0]) / upp);
  const double expected_x = px * upp + s.display_window[0];
  v.setViewerSettingsD(scroll, button, zoom, x, y, cpxmin, cpxmax, cpymin, cpymax, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(s.zoom_scale, 1.1);
  EXPECT_NEAR(s.view_centre_x, expected_x, 1e-9);
  EXPECT_NEAR((s.display_window[0] + s.display_window[1]) / 2, expected_x, 1e-6);
  EXPECT_EQ(v.cursor_section().mode, CursorModeSelect);

  cpxmin = 120;
  v.setViewerSettingsD(scroll, button, zoom, x, y, cpxmin, cpxmax, cpymin, cpymax, ierr);
  EXPECT_DOUBLE_EQ(s.zoom_scale, 1.0) << "0.99 is raised to 1";
  zoom = 0;
  v.setViewerSettingsD(scroll, button, zoom, x, y, cpxmin, cpxmax, cpymin, cpymax, ierr);
  EXPECT_EQ(ierr, -1);
}

TEST_F(ViewerDisplayWindowTest, AWheelStepFromTheMouseKeepsThePointUnderItsPixel) {
  // At the corners of the picture, in and out: the grid point under the pixel stays
  // under it while the view stays zoomed; a step out to the full view shows it whole.
  GridViewer v;
  load_om(v);
  GridViewerState& s = v.state();
  const int32_t w = static_cast<int32_t>(s.picture_width_px) - 1;
  const int32_t h = static_cast<int32_t>(s.picture_height_px) - 1;
  struct Case {
    int32_t x, y, delta;
    double scale_before;
  };
  for (const Case& c : {Case{0, 0, -120, 1.0}, Case{w, h, -120, 3.0}, Case{w, 0, 120, 3.0},
                        Case{0, h, -120, 1.5}}) {
    SCOPED_TRACE(::testing::Message() << "pixel " << c.x << ", " << c.y << " delta " << c.delta);
    double scale = c.scale_before;
    v.set_zoom_window(scale, 22, -3);
    const double upp = s.units_per_pixel;
    const double gx = c.x * upp + s.display_window[0], gy = s.display_window[3] - c.y * upp;
    v.cursor_section().mode = CursorModeZoomin;
    v.zoom_by_wheel_step(true, c.delta, c.x, c.y);
    EXPECT_DOUBLE_EQ(s.zoom_scale, c.delta > 0 ? c.scale_before * 0.9 : c.scale_before * 1.1);
    EXPECT_LT(s.units_per_pixel, c.delta > 0 ? upp * 1.2 : upp);
    EXPECT_NEAR((gx - s.display_window[0]) / s.units_per_pixel, c.x, 1e-6);
    EXPECT_NEAR((s.display_window[3] - gy) / s.units_per_pixel, c.y, 1e-6);
    EXPECT_NEAR(s.view_centre_x, (s.display_window[0] + s.display_window[1]) / 2, 1e-9);
    EXPECT_NEAR(s.view_centre_y, (s.display_window[2] + s.display_window[3]) / 2, 1e-9);
    EXPECT_EQ(v.cursor_section().mode, CursorModeSelect);
  }
  double scale = 1.05;
  v.set_zoom_window(scale, 22, -3);
  v.zoom_by_wheel_step(true, 120, 0, 0);
  EXPECT_EQ(s.zoom_scale, 1.0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(s.display_window[i], s.full_view_window[i], 1e-5) << i;
}

TEST_F(ViewerDisplayWindowTest, ImageLimitsReadTheWindowAndTheFullExtent) {
  GridViewer v;
  float a = 9, b = 9, c = 9, d = 9;
  EXPECT_EQ(v.ImageLimits(a, b, c, d), -1);
  EXPECT_EQ(a, 9);
  load_om(v);
  double scale = 2;
  v.set_zoom_window(scale, 20, 0);
  ASSERT_EQ(v.ImageLimits(a, b, c, d), 0);
  EXPECT_FLOAT_EQ(a, static_cast<float>(v.state().display_window[0]));
  double e = 0, f = 0, g = 0, h = 0;
  ASSERT_EQ(v.ImageLimitsD(e, f, g, h), 0);
  EXPECT_EQ((DisplayLimits{e, f, g, h}), v.state().full_view_window);

  const DisplayLimits before = v.state().display_window;
  float x0 = 5, x1 = 5, y0 = 0, y1 = 1;
  qint32 ierr = 0;
  v.setImageLimits(x0, x1, y0, y1, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(v.state().display_window, before);
  x0 = 10;
  x1 = 20;
  v.setImageLimits(x0, x1, y0, y1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_GT(v.state().zoom_scale, 1);
}

TEST_F(ViewerDisplayWindowTest, ViewerSettingsReadBackAndWaitForALayout) {
  GridViewer v;
  enumViewerEvent event = MouseZoomChange;
  qint16 button = 3;
  double zoom = 2, x = 10, y = 0, x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  qint32 ierr = 77;
  v.setViewerSettingsD(event, button, zoom, x, y, x0, x1, y0, y1, ierr);
  EXPECT_EQ(ierr, 77) << "before any layout nothing happens";

  load_om(v);
  v.setViewerSettingsD(event, button, zoom, x, y, x0, x1, y0, y1, ierr);
  EXPECT_EQ(ierr, 0);
  float fz = 0, fx = 0, fy = 0, a = 0, b = 0, c = 0, d = 0;
  ASSERT_EQ(v.ViewerSettings(event, button, fz, fx, fy, a, b, c, d), 0);
  EXPECT_EQ(button, 0);
  EXPECT_EQ(fz, 2.0f);
  EXPECT_EQ(fx, 10.0f);
  EXPECT_FLOAT_EQ(a, static_cast<float>(v.state().display_window[0]));
}

TEST(ViewerCoordTransform, TwoPointPairsDefineIt) {
  struct Case {
    const char* name;
    std::array<double, 8> points;  // x1 y1 s1 t1 x2 y2 s2 t2
    int32_t status;
    bool active;
    float rotation;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases{
      {"north turn", {0, 0, 1000, 2000, 100, 0, 1000, 2100}, 0, true, -90, {}},
      {"identity", {0, 0, 0, 0, 10, 0, 10, 0}, 0, false, 0, {}},
      {"grid points coincide",
       {5, 5, 0, 0, 5.5, 5, 10, 0},
       -1,
       true,
       12,
       {"The start and end grid coordinates cannot be identical"}},
      {"both coincide",
       {5, 5, 0, 0, 5, 5, 0, 0},
       -1,
       true,
       12,
       {"The start and end grid coordinates cannot be identical",
        "The start and end map coordinates cannot be identical"}},
  };
  for (const Case& c : cases) {
    CoordDisplayTransform t;
    t.active = true;
    t.rotation = 12;
    std::vector<std::string> messages;
    const auto& p = c.points;
    EXPECT_EQ(
        define_coord_display_transform(t, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], messages),
        c.status)
        << c.name;
    EXPECT_EQ(t.active, c.active) << c.name;
    EXPECT_FLOAT_EQ(t.rotation, c.rotation) << c.name;
    EXPECT_EQ(messages, c.messages) << c.name;
  }

  CoordDisplayTransform t;
  std::vector<std::string> messages;
  define_coord_display_transform(t, 0, 0, 1000, 2000, 100, 0, 1000, 2100, messages);
  EXPECT_FLOAT_EQ(t.scale_x, 1.0f);
  double x = 100, y = 0;
  transform_coord_point(t, 1, x, y);
  EXPECT_NEAR(x, 1000, 1e-3);
  EXPECT_NEAR(y, 2100, 1e-3);
  transform_coord_point(t, -1, x, y);
  EXPECT_NEAR(x, 100, 1e-3);
  EXPECT_NEAR(y, 0, 1e-3);

  define_coord_display_transform(t, 0, 0, 0, 0, 10, 0, 10, 0, messages);
  x = 123.25;
  y = -7;
  transform_coord_point(t, 1, x, y);
  EXPECT_EQ(x, 123.25);
  EXPECT_EQ(y, -7);
}

TEST_F(ViewerDisplayWindowTest, TransformMembersKeepTheOldOneOnFailure) {
  GridViewer v;
  float x1 = 0, y1 = 0, s1 = 1000, t1 = 2000, x2 = 100, y2 = 0, s2 = 1000, t2 = 2100;
  int32_t ierr = 5;
  v.DefineCoordDisplayTransform(x1, y1, s1, t1, x2, y2, s2, t2, ierr);
  EXPECT_EQ(ierr, 0);
  x2 = 0;
  v.DefineCoordDisplayTransform(x1, y1, s1, t1, x2, y2, s2, t2, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The start and end grid coordinates cannot be identical"});
  int32_t dir = 1;
  float x = 100, y = 0;
  v.TransformCoordPoint(dir, x, y);
  EXPECT_NEAR(x, 1000, 1e-3);
  EXPECT_NEAR(y, 2100, 1e-3);
  v.ClearCoordDisplayTransform();
  x = 100;
  v.TransformCoordPoint(dir, x, y);
  EXPECT_EQ(x, 100);
}

TEST(ViewerDroppedFiles, TakenExtensions) {
  struct Case {
    const char* name;
    bool taken;
  };
  for (const Case& c : {Case{"/d/a.grd", true}, Case{"/d/A.GRD", true}, Case{"/d/x.TiFf", true},
                        Case{"/d/a.txt", false}, Case{"/d/a.gd", false}, Case{"/d/a.if", false},
                        Case{"/d/noext", false}, Case{"/d.grd/noext", false}})
    EXPECT_EQ(dropped_file_taken(c.name), c.taken) << c.name;
}

TEST_F(ViewerDisplayWindowTest, DroppedGridIsAnnouncedThenLoaded) {
  const fs::path capital = home() / "OM.GRD";
  fs::copy_file(testdata("geosoft-grids/om_float.grd"), capital);
  WindowTestViewer v;
  v.drop_files({QString::fromStdString((home() / "notes.txt").string()),
                QString::fromStdString(capital.string())});
  EXPECT_EQ(v.order, (std::vector<std::string>{"changed " + capital.string(), "load true"}));
  EXPECT_TRUE(v.state().grid_loaded);

  WindowTestViewer none;
  none.drop_files({QStringLiteral("/d/a.txt"), QStringLiteral("/d/a.gd")});
  EXPECT_TRUE(none.order.empty());
}

// ---- Clearing ----

TEST_F(ViewerDisplayWindowTest, ClearGridForgetsTheGridAndItsFiles) {
  GridViewer v;
  v.ClearGrid();  // nothing loaded: nothing to delete
  load_om(v);
  v.DefineOutputGridFileName(QStringLiteral("/out/survey.grd"));
  for (int twice = 0; twice < 2; ++twice) {
    v.ClearGrid();
    EXPECT_TRUE(temp_files().empty());
    EXPECT_TRUE(v.gridfile().isEmpty());
    EXPECT_TRUE(v.state().output_grid_name.empty());
    EXPECT_TRUE(v.state().work_grid_file.empty());
    EXPECT_FALSE(v.state().grid_loaded);
    const QImage& picture = v.buffers().picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2), qRgb(255, 255, 255));
    EXPECT_TRUE(v.buffers().view().isNull());
  }
}

TEST_F(ViewerDisplayWindowTest, ClearAllRunsEveryStepEvenWhenOneFails) {
  GridViewer v;
  load_om(v);
  float a = 1, b = 2, c = 3, d = 4, dx = 5, dy = 6;
  v.SetDisplayLimits(a, b, c, d, &dx, &dy);
  EXPECT_EQ(v.state().display_limits, (std::array<double, 6>{1, 2, 5, 3, 4, 6}));
  float x1 = 0, y1 = 0, s1 = 5, t1 = 5, x2 = 100, y2 = 0, s2 = 5, t2 = 105;
  int32_t ierr = 0;
  v.DefineCoordDisplayTransform(x1, y1, s1, t1, x2, y2, s2, t2, ierr);
  ASSERT_TRUE(v.state().coord_display_transform.active);
  v.cursor_section().rubber_band = {1, 2, 3, 4};
  v.profile_section().line_px = {1, 2, 3, 4};
  v.cursor_section().rubber_band_kind = 2;
  // A "work grid" that cannot be deleted: a folder with something in it.
  const fs::path stuck = temp_folder() / "stuck";
  fs::create_directories(stuck / "inside");
  fs::remove(v.state().work_grid_file);
  v.state().work_grid_file = stuck.string();

  v.ClearAll();
  EXPECT_FALSE(v.state().clearing_viewer);
  EXPECT_EQ(v.state().display_limits, (std::array<double, 6>{}));
  EXPECT_FALSE(v.state().coord_display_transform.active);
  EXPECT_EQ(v.cursor_section().rubber_band_kind, 0);
  EXPECT_EQ(v.cursor_section().rubber_band, (std::array<double, 4>{-99999, 2, -99999, 4}));
  EXPECT_EQ(v.profile_section().line_px, (std::array<double, 4>{-99999, 2, -99999, 4}));
  EXPECT_TRUE(v.gridfile().isEmpty());
  EXPECT_TRUE(v.state().bitmap_file.empty());
  EXPECT_TRUE(v.buffers().view().isNull()) << "nothing repainted";
}

TEST_F(ViewerDisplayWindowTest, ClearDxfRepaintsOnlyOutsideClearAll) {
  GridViewer v;
  v.setDxfFile(QStringLiteral("/d/roads.dxf"));
  v.ClearDXF();
  EXPECT_TRUE(v.DxfFile().isEmpty());
  EXPECT_TRUE(v.buffers().view().isNull()) << "nothing shown: nothing to repaint";

  load_om(v);
  v.release_display_buffers();
  v.ClearDXF();
  EXPECT_FALSE(v.buffers().view().isNull()) << "the shown grid is repainted";
}

TEST_F(ViewerDisplayWindowTest, ShapeAndDxfLimitsFailWithoutAFile) {
  GridViewer v;
  float a = 8, b = 8, c = 8, d = 8;
  int32_t ierr = 0;
  v.GetDXFLimits(a, b, c, d, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(a, 8);
  v.GetShapeLimits(a, b, c, d, ierr);
  EXPECT_EQ(ierr, -1);
  v.setDxfFile(QStringLiteral("/d/roads.dxf"));
  v.GetDXFLimits(a, b, c, d, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(v.LoadDXF(), 0);
  EXPECT_EQ(v.LoadShape(), 0);
}

}  // namespace
}  // namespace qelgrid::viewer
