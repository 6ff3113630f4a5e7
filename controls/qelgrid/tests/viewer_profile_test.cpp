// The profile along a drawn line on a real viewer: the values of a real Geosoft grid
// sampled through the numerical library and compared with the values its writer gave, the
// graph's settings and status panels, the end of a line's drawing in each mode, and the
// strip of a colour image turned through the image library.
#include "qelgrid/viewer/grid_viewer.h"

#include "viewer_library_fixture.h"

#include "qelplot/grapher.h"
#include "support/test_data.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

namespace fs = std::filesystem;
using kestrine::testing::testdata;

// The values of om_float.grd as its writer gave them: rows from the south (y = -24), each
// from the west (x = 1); NaN for a dummy cell.
std::vector<std::vector<float>> om_expected_rows() {
  std::ifstream in(testdata("geosoft-grids/om_expected.txt"));
  std::vector<std::vector<float>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<float> row;
    std::string w;
    while (words >> w) {
      float v = std::numeric_limits<float>::quiet_NaN();
      if (w != "nan") std::from_chars(w.data(), w.data() + w.size(), v);
      row.push_back(v);
    }
    rows.push_back(row);
  }
  return rows;
}

std::string fixed4(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
  return std::string(buf, r.ptr);
}

class ViewerProfileTest : public qelgrid::testing::ViewerLibraryTest {
 protected:
  // A viewer laid out at 800 x 600 with a profile panel 200 pixels high.
  void lay_out(GridViewer& v) {
    v.resize(800, 600);
    graph(v)->resize(700, 200);
    v.layout_viewer();
  }
  void load(GridViewer& v, const std::string& file) {
    lay_out(v);
    v.setGridfile(QString::fromStdString(file));
    bool reload = true;
    ASSERT_EQ(v.LoadGrid(reload), 0);
    ASSERT_GT(v.state().units_per_pixel, 0);
  }
  // The profile of the line from (x1, y1) to (x2, y2), set up as a finished drag leaves it.
  void profile(GridViewer& v, double x1, double y1, double x2, double y2) {
    v.cursor_section().drag_box_grid = {x1, x2, y1, y2};
    v.setup_profile_line();
    v.draw_profile();
  }
  static qel::Grapher* graph(GridViewer& v) { return v.findChild<qel::Grapher*>("Graph_profile"); }
  static QWidget* strip(GridViewer& v) { return v.findChild<QWidget*>("Picture_profile"); }
  static std::vector<std::string> panels(const GridViewer& v) {
    return {v.state().status_panels.begin(), v.state().status_panels.end()};
  }
  // A 400 x 400 picture of unit cells (x and y 0.5 to 399.5) in quadrants about (200, 200):
  // red north-west, green north-east, blue south-west, magenta south-east.
  std::string quadrant_picture() {
    QImage image(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x)
        image.setPixel(x, y, y < 200 ? (x < 200 ? kRed : kGreen) : (x < 200 ? kBlue : kMagenta));
    const fs::path png = home() / "quadrants.png";
    EXPECT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));
    std::ofstream(home() / "quadrants.pngw") << "1\n0\n0\n-1\n0.5\n399.5\n";
    return png.string();
  }
  static constexpr QRgb kRed = 0xFF0000u, kGreen = 0x00FF00u, kBlue = 0x0000FFu,
                        kMagenta = 0xFF00FFu, kWhite = 0xFFFFFFu;
};

TEST_F(ViewerProfileTest, GridValuesAlongTheLineFromTheWorkGrid) {
  GridViewer v;
  int cell_value_calls = 0;
  const auto real = v.grid_calls().cell_values;
  v.grid_calls().cell_values = [&](auto&&... a) {
    ++cell_value_calls;
    return real(a...);
  };
  load(v, testdata("geosoft-grids/om_float.grd").string());
  profile(v, 1, 0, 11, 0);  // the row y = 0 from the west column, ten cells

  const std::vector<float> row = om_expected_rows().at(24);
  const std::vector<float>& got = v.profile_section().samples.value;
  ASSERT_EQ(got.size(), 11u);
  EXPECT_EQ(cell_value_calls, 1);
  double sum = 0;
  int count = 0;
  float lo = 1e30f, hi = -1e30f;
  for (size_t i = 0; i < got.size(); ++i) {
    if (std::isnan(row[i])) {
      EXPECT_EQ(got[i], -1.0e32f) << i;
      continue;
    }
    EXPECT_NEAR(got[i], row[i], 1e-6) << i;
    sum += row[i];
    ++count;
    lo = std::min(lo, row[i]);
    hi = std::max(hi, row[i]);
  }
  ASSERT_GT(count, 2);
  const std::vector<std::string> want{fixed4(sum / count), fixed4(lo), fixed4(hi), "", "", "", ""};
  EXPECT_EQ(panels(v), want);

  qel::Grapher* g = graph(v);
  EXPECT_FALSE(g->isHidden());
  EXPECT_TRUE(strip(v)->isHidden());
  EXPECT_EQ(g->Title(), QString());
  EXPECT_EQ(g->DataNull(), -1.0e32);
  EXPECT_EQ(g->XAxisType(), qel::chart::linear);
  EXPECT_EQ(g->YAxisType(), qel::chart::linear);
  EXPECT_FALSE(g->PlotPoints());
  // 0 to 11 cells in at most 8 steps: steps of 1.5 from 0 to 12.
  EXPECT_DOUBLE_EQ(g->XAxisMin(), 0);
  EXPECT_DOUBLE_EQ(g->XAxisMax(), 12);
  EXPECT_DOUBLE_EQ(g->XTickInterval(), 1.5);
  EXPECT_LE(g->YAxisMin(), lo);
  EXPECT_GE(g->YAxisMax(), hi);
  EXPECT_GT(g->YTickInterval(), 0);
  EXPECT_LE((g->YAxisMax() - g->YAxisMin()) / g->YTickInterval(), 8.0001);
}

TEST_F(ViewerProfileTest, LinesOffTheGridOrTooLongShowNoValues) {
  GridViewer v;
  load(v, testdata("geosoft-grids/om_float.grd").string());
  profile(v, 1, 0, 11, 0);
  ASSERT_FALSE(graph(v)->isHidden());

  profile(v, 200, 300, 210, 300);  // wholly outside the grid
  EXPECT_EQ(v.profile_section().samples.value, std::vector<float>(11, -1.0e32f));
  EXPECT_EQ(panels(v), std::vector<std::string>(7, ""));

  profile(v, 1, 0, 11, 0);
  ASSERT_FALSE(graph(v)->isHidden());
  // More than 15 x 50 cell widths: not sampled, and the last line's graph goes.
  profile(v, 1, 0, 1 + 15 * 50 + 1, 0);
  EXPECT_TRUE(graph(v)->isHidden());
  EXPECT_EQ(panels(v), std::vector<std::string>(7, ""));

  v.cursor_section().drag_box_grid = {5, 5, 5, 5};
  v.setup_profile_line();
  EXPECT_EQ(v.profile_section().line.vertex_count, 0);
  v.state().status_panels[0] = "kept?";
  v.draw_profile();
  EXPECT_EQ(panels(v), std::vector<std::string>(7, "")) << "only the panels are emptied";
}

TEST_F(ViewerProfileTest, FinishingALineInEachMode) {
  GridViewer v;
  load(v, testdata("geosoft-grids/om_float.grd").string());
  GridViewerState& s = v.state();
  const auto start_line = [&](float x, float y) {
    v.cursor_section().line_in_progress = true;
    v.cursor_section().drag_box_px = {x, x, y, y};
    v.cursor_section().drag_box_grid = {
        x * s.units_per_pixel + s.display_window[0], x * s.units_per_pixel + s.display_window[0],
        s.display_window[3] - y * s.units_per_pixel, s.display_window[3] - y * s.units_per_pixel};
  };

  // Without a line being drawn the mode goes back to select and nothing else changes.
  enmCursorMode mode = CursorModeProfile;
  v.cursor_section().select_drag = v.cursor_section().drag_moved = true;
  v.profile_section().line.vertex_count = 0;
  v.finish_line_drag(mode, 300, 200);
  EXPECT_EQ(mode, CursorModeSelect);
  EXPECT_FALSE(v.cursor_section().select_drag);
  EXPECT_FALSE(v.cursor_section().drag_moved);
  EXPECT_EQ(v.profile_section().line.vertex_count, 0);
  EXPECT_FALSE(v.profile_section().shown);

  // Digitise: the segment is drawn with the not-XOR pen, so drawing it again removes it.
  v.draw_view_image();
  const QImage before = v.buffers().picture().copy();
  mode = CursorModeDigitise;
  start_line(100, 100);
  v.finish_line_drag(mode, 200, 150);
  EXPECT_FALSE(v.cursor_section().line_in_progress);
  EXPECT_EQ(mode, CursorModeDigitise);
  EXPECT_NE(v.buffers().picture(), before);
  EXPECT_NE(v.buffers().picture().pixel(150, 125), before.pixel(150, 125));
  EXPECT_DOUBLE_EQ(v.cursor_section().position[0], 200 * s.units_per_pixel + s.display_window[0]);
  EXPECT_DOUBLE_EQ(v.cursor_section().drag_box_grid[3],
                   s.display_window[3] - 150 * s.units_per_pixel);
  v.cursor_section().line_in_progress = true;
  v.finish_line_drag(mode, 200, 150);
  EXPECT_EQ(v.buffers().picture(), before);
  EXPECT_FALSE(v.profile_section().shown);

  // Profile: the panel laid over the bottom of the picture, the profile drawn.
  v.setDrawWidth(2);
  mode = CursorModeProfile;
  start_line(100, 200);
  v.profile_section().drag_end = 2;
  v.finish_line_drag(mode, 300, 200);
  QWidget* picture = v.findChild<QWidget*>("Picture_grid");
  QWidget* toolbar = v.findChild<QWidget*>("Toolbar_Fennick");
  const QRect want(picture->x(), picture->height() - graph(v)->height(),
                   v.width() - toolbar->width(), graph(v)->height());
  EXPECT_EQ(graph(v)->geometry(), want);
  EXPECT_EQ(strip(v)->geometry(), want);
  EXPECT_EQ(v.cursor_section().picture_pen_width, 2);
  EXPECT_TRUE(v.profile_section().shown);
  EXPECT_EQ(v.profile_section().drag_end, 0);
  EXPECT_EQ(v.profile_section().line.vertex_count, 2);
  EXPECT_FALSE(graph(v)->isHidden());
  // The vertices in pixels: vertex 1 the moving point, vertex 2 the anchor.
  const std::array<double, 4> px{100, 200, 300, 200};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(v.cursor_section().rubber_band[k], px[k], 1e-6) << k;
    EXPECT_EQ(v.profile_section().line_px[k], v.cursor_section().rubber_band[k]) << k;
  }
}

TEST_F(ViewerProfileTest, ColourImageStripIsTurnedSoTheLineRunsRight) {
  GridViewer v;
  load(v, quadrant_picture());
  ASSERT_TRUE(v.state().is_picture);
  // The colour at a fraction of the strip's width and height.
  const auto colour = [&](double fx, double fy) {
    const QImage& p = v.profile_picture();
    return p.pixel(static_cast<int>(fx * (p.width() - 1)),
                   static_cast<int>(fy * (p.height() - 1))) &
           0xFFFFFFu;
  };
  struct Probe {
    double fx, fy;
    QRgb colour;
  };
  struct Case {
    const char* name;
    std::array<double, 4> line;  // x1, y1, x2, y2
    double azimuth;
    std::vector<Probe> probes;
  };
  // The strip runs from vertex 1 at the left to vertex 2 at the right; its top rows lie to
  // the left of the line's direction, its bottom rows to the right.
  const std::vector<Case> cases{
      {"north: turned a quarter clockwise",
       {200, 50, 200, 350},
       0,
       {{0.25, 0.25, kBlue}, {0.25, 0.75, kMagenta}, {0.75, 0.25, kRed}, {0.75, 0.75, kGreen}}},
      {"east: not turned",
       {50, 200, 350, 200},
       90,
       {{0.25, 0.25, kRed}, {0.75, 0.25, kGreen}, {0.25, 0.75, kBlue}, {0.75, 0.75, kMagenta}}},
      {"north-east: turned an eighth",
       {100, 100, 300, 300},
       45,
       {{0.2, 0.4, kBlue}, {0.8, 0.4, kGreen}, {0.5, 0.1, kRed}, {0.5, 0.9, kMagenta}}},
      {"beyond the image: the white canvas",
       {-300, 300, 300, 300},
       90,
       {{0.02, 0.25, kWhite}, {0.9, 0.25, kGreen}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile(v, c.line[0], c.line[1], c.line[2], c.line[3]);
    ASSERT_EQ(v.profile_picture().size(), strip(v)->size());
    EXPECT_FALSE(strip(v)->isHidden());
    EXPECT_TRUE(graph(v)->isHidden());
    EXPECT_NEAR(v.profile_section().line.azimuth, c.azimuth, 1e-4);
    for (const Probe& p : c.probes) EXPECT_EQ(colour(p.fx, p.fy), p.colour) << p.fx << ", " << p.fy;
    EXPECT_EQ(panels(v), std::vector<std::string>(7, ""));
  }

  // The line across the middle in the not-XOR pen, three pixels wide: the colour under it
  // inverted (red becomes cyan).
  profile(v, 50, 300, 350, 300);
  const QImage& p = v.profile_picture();
  const int mid = p.height() / 2, quarter = p.width() / 4;
  for (int dy : {-1, 0, 1}) EXPECT_EQ(p.pixel(quarter, mid + dy) & 0xFFFFFFu, 0x00FFFFu) << dy;
  EXPECT_EQ(p.pixel(quarter, mid - 3) & 0xFFFFFFu, kRed);
  EXPECT_EQ(p.pixel(quarter, mid + 3) & 0xFFFFFFu, kRed);

  // A bitmap the image library cannot read ends the strip quietly: white, panels empty.
  fs::remove(v.state().bitmap_file);
  profile(v, 200, 50, 200, 350);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(colour(0.25, 0.25), kWhite);
  EXPECT_EQ(panels(v), std::vector<std::string>(7, ""));
}

}  // namespace
}  // namespace qelgrid::viewer
