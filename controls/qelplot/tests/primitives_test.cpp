// The drawing primitives through the recording canvas: clipping, polygons, markers, text
// placement, the chart font and the device mapping.
#include "recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace qel;
using qel::testing::CanvasCall;
using qel::testing::FixedMetrics;
using qel::testing::RecordingCanvas;

namespace {

// A 4760 x 3320-twip target at 96 dots per inch with the plot area (1000..3000, 1000..2000).
struct Primitives : ::testing::Test {
  void SetUp() override {
    e.prepare_target(canvas, metrics, 4760, 3320, 1, 0);
    e.set_plot_area({1000, 3000, 1000, 2000});
  }
  ChartEngine e;
  RecordingCanvas canvas;
  FixedMetrics metrics;
};

TEST(GraphClipping, CohenSutherland) {
  const ChartEngine::Rect r{1000, 3000, 1000, 2000};
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    int status;
    double ex1, ey1, ex2, ey2;
  };
  const std::vector<Case> cases = {
      {"inside", 1500, 1500, 2500, 1800, 0, 1500, 1500, 2500, 1800},
      {"to far outside ends on the edge", 2000, 1500, 1e6, 1500, 0, 2000, 1500, 3000, 1500},
      {"across two edges", 0, 1500, 4000, 1500, 0, 1000, 1500, 3000, 1500},
      {"across left and top", 500, 1200, 1500, 2200, 0, 1000, 1700, 1300, 2000},
      {"outside vertical", 500, 0, 500, 3000, -1, 500, 0, 500, 3000},
      {"outside horizontal", 0, 2500, 4000, 2500, -1, 0, 2500, 4000, 2500},
      {"misses a corner", 500, 1800, 1200, 2500, -1, 500, 1800, 1200, 2500},
      {"on the edge is inside", 1000, 1000, 3000, 1000, 0, 1000, 1000, 3000, 1000},
  };
  for (const Case& c : cases) {
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    EXPECT_EQ(ChartEngine::clip_line(x1, y1, x2, y2, r), c.status) << c.name;
    EXPECT_NEAR(x1, c.ex1, 1e-9) << c.name;
    EXPECT_NEAR(y1, c.ey1, 1e-9) << c.name;
    EXPECT_NEAR(x2, c.ex2, 1e-9) << c.name;
    EXPECT_NEAR(y2, c.ey2, 1e-9) << c.name;
  }
}

TEST_F(Primitives, DeviceMapping) {
  // 96 dots per inch: 15 twips a pixel; device y = scale * H - 1 - scale * y.
  EXPECT_DOUBLE_EQ(e.device_scale(), 96.0 / 1440);
  EXPECT_DOUBLE_EQ(e.device_y_offset(), 3320 / 15.0 - 1);
  EXPECT_EQ(e.to_device(0, 0), QPoint(0, 220));
  EXPECT_EQ(e.to_device(15, 15), QPoint(1, 219));
  EXPECT_EQ(e.to_device(22.5, 0), QPoint(2, 220));  // 1.5 to even
  EXPECT_EQ(e.to_device(37.5, 0), QPoint(2, 220));  // 2.5 to even
  e.set_landscape(true, 3000);
  // The page turns: (x, y) is drawn at (page width - y, x).
  EXPECT_EQ(e.to_device(0, 150), QPoint(190, 220));
  EXPECT_EQ(e.to_device(150, 0), QPoint(200, 210));
}

TEST_F(Primitives, LinesAreClippedToThePlotArea) {
  e.draw_line_at(2000, 1500, 1e6, 1500, 255, 3);
  e.draw_line_at(500, 0, 500, 3000, 255, 1);  // outside: dropped
  ASSERT_EQ(canvas.calls.size(), 1u);
  EXPECT_EQ(canvas.calls[0].points,
            (std::vector<QPoint>{e.to_device(2000, 1500), e.to_device(3000, 1500)}));
  EXPECT_EQ(canvas.calls[0].colour, 255);
  EXPECT_EQ(canvas.calls[0].width, 3);
}

TEST_F(Primitives, PolygonsAreDrawnWholeOrNotAtAll) {
  e.draw_polygon_at({2000, 5000, 5000}, {1500, 1500, 5000}, 0, 255, 2);
  ASSERT_EQ(canvas.calls.size(), 1u);
  EXPECT_EQ(canvas.calls[0].points.back(), e.to_device(5000, 5000));
  EXPECT_EQ(canvas.calls[0].fill, 255);
  canvas.calls.clear();
  e.draw_polygon_at({2000, 2500, 2500}, {1500, 1500, 1800}, -1, -1, 1);  // nothing visible
  e.draw_polygon_at({4000, 5000, 5000}, {1500, 1500, 1800}, 0, 0, 1);    // box misses
  e.draw_polyline_at({4000, 5000, 5000}, {1500, 1500, 1800}, 0, 1);
  EXPECT_TRUE(canvas.calls.empty());
  e.draw_polyline_at({500, 1500, 2500, 3500}, {1500, 1500, 1500, 1500}, 7, 1);
  EXPECT_EQ(canvas.calls.size(), 3u);
}

TEST_F(Primitives, Markers) {
  struct Case {
    int marker;
    std::vector<CanvasCall::Kind> kinds;
    qint64 fill;  // of the polygon, when there is one
  };
  using K = CanvasCall::Kind;
  const std::vector<Case> cases = {{1, {K::Polygon}, -1},
                                   {2, {K::Polygon}, 9},
                                   {3, {K::Polygon}, -1},
                                   {4, {K::Line, K::Line}, -1},
                                   {5, {K::Line, K::Line}, -1},
                                   {6, {K::Line, K::Line, K::Line, K::Line}, -1},
                                   {7, {K::Polygon}, 9},
                                   {8, {K::Polygon}, -1},
                                   {-3, {K::Text}, -1},
                                   {9, {}, -1},
                                   {0, {}, -1},
                                   {-27, {}, -1}};
  for (const Case& c : cases) {
    canvas.calls.clear();
    e.draw_marker_at(2000, 1500, c.marker, 9, 3);
    ASSERT_EQ(canvas.calls.size(), c.kinds.size()) << c.marker;
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      const CanvasCall& call = canvas.calls[i];
      EXPECT_EQ(call.kind, c.kinds[i]) << c.marker;
      // Letters are written in the text colour.
      EXPECT_EQ(call.colour, call.kind == K::Text ? 0 : 9) << c.marker;
      if (call.kind == K::Polygon) {
        EXPECT_EQ(call.fill, c.fill) << c.marker;
      }
      if (call.kind != K::Text) {
        EXPECT_EQ(call.width, c.marker == 6 ? 1 : 3) << c.marker;
      }
    }
  }
  canvas.calls.clear();
  e.draw_marker_at(2000, 1500, 1, 9, 1);  // m = 35
  EXPECT_EQ(canvas.calls[0].points,
            (std::vector<QPoint>{e.to_device(1965, 1465), e.to_device(2035, 1465),
                                 e.to_device(2035, 1535), e.to_device(1965, 1535)}));
  canvas.calls.clear();
  e.draw_marker_at(2000, 1500, -3, 9, 1);
  EXPECT_EQ(canvas.calls[0].text, "C");
  EXPECT_EQ(canvas.calls[0].points[0], e.to_device(2000 - 70, 1500 + 52.5));
  canvas.calls.clear();
  e.draw_marker_at(2000, 1500, 7, 9, 1);
  EXPECT_EQ(canvas.calls[0].points,
            (std::vector<QPoint>{e.to_device(1965, 1500), e.to_device(2017.5, 1552.5),
                                 e.to_device(2070, 1500), e.to_device(2017.5, 1447.5)}));
}

TEST_F(Primitives, TextPlacementAndTheChartFont) {
  QFont title("Serif", 12);
  e.setTitleFont(title);
  // "ab" is 200 twips wide, T = 200: dx = 200 * -0.5 = -100, dy = 200 * (0.5 + 0.25) = 150.
  e.draw_aligned_text(2000, 1500, 0, "ab", 0.5, -0.5);
  e.draw_aligned_text(2000, 1500, 90, "ab", 0.5, -0.5);  // dx' = -dy, dy' = dx
  ASSERT_EQ(canvas.calls.size(), 2u);
  EXPECT_EQ(canvas.calls[0].points[0], e.to_device(1900, 1650));
  EXPECT_EQ(canvas.calls[1].points[0], e.to_device(1850, 1400));
  EXPECT_EQ(canvas.calls[0].font.face, title.family());
  EXPECT_EQ(canvas.calls[0].font.pixel_height, 16);  // R(96 * 12 / 72)
  EXPECT_EQ(canvas.calls[0].font.weight, 700);
  EXPECT_EQ(canvas.calls[0].font.escapement, 0);
  EXPECT_EQ(canvas.calls[1].font.escapement, 900);
  e.set_landscape(true, 4760);
  EXPECT_EQ(e.chart_font(0).escapement, -900);
}

}  // namespace
