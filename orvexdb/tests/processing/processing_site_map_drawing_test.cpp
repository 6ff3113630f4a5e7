// The site map drawn into a picture: the view fitted to the picture and the scale bar,
// the layers with their pen widths and colours, the checked-node filter and the links.
#include "../support/site_map_test_support.h"

#include "dao/layer_state.h"
#include "geometry/geometry_state.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_colours.h"
#include "processing/site_map/site_map_data.h"
#include "processing/site_map/site_map_drawing.h"
#include "processing/site_map/site_map_links.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace orvex::processing {
namespace {

using kestrine::dao::Value;
using testing::Columns;
using testing::each_letter;
using testing::FakeTree;

// Every drawing call, for checking order, widths and colours.
class RecordingCanvas final : public PlanCanvas {
 public:
  struct Call {
    char kind;  // 'd' dot, 'l' line
    int width;
    double x, y, x2, y2;
    int32_t colour;
  };
  RecordingCanvas(int w, int h) : w_(w), h_(h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  void clear() override { ++clears; }
  void set_pen_width(int p) override { pen_ = p; }
  void dot(double x, double y, int32_t c) override { calls.push_back({'d', pen_, x, y, 0, 0, c}); }
  void line(double x1, double y1, double x2, double y2, int32_t c) override {
    calls.push_back({'l', pen_, x1, y1, x2, y2, c});
  }
  std::vector<Call> of_colour(int32_t c) const {
    std::vector<Call> out;
    for (const auto& k : calls)
      if (k.colour == c) out.push_back(k);
    return out;
  }
  std::vector<Call> calls;
  int clears = 0;

 private:
  int w_, h_, pen_ = 1;
};

class SiteMapDrawingTest : public testing::SiteMapTest {
 protected:
  void SetUp() override {
    SiteMapTest::SetUp();
    line_ = add_node("Line 1", 1);
    other_ = add_node("Line 2", 1);
  }
  FakeTree tree(bool check_other = true) const {
    return FakeTree({{1, 0, true}, {line_, 1, true}, {other_, 1, check_other}});
  }
  // A 1000 by 1000 survey from (0, 0) to (1000, 1000).
  void square_survey() {
    reading(line_, {{"PlotPointX", Value(0.0)}, {"PlotPointY", Value(0.0)}});
    reading(line_, {{"PlotPointX", Value(1000.0)}, {"PlotPointY", Value(1000.0)}});
  }
  void build(const FakeTree& t) { initialise_site_map_data(t, 0, 0, geometry::PointTransform{}); }
  void draw(const FakeTree& t, PlanCanvas& canvas, ScaleBar& bar, SiteMapOptions o = {},
            int16_t apply = 0, const geometry::PointTransform& tr = {}) {
    display_site_map(0, t, canvas, bar, o, apply, tr);
  }
  const SiteMapView& view() { return processing_state().site_map.view; }
  int32_t line_ = 0, other_ = 0;
};

TEST_F(SiteMapDrawingTest, ViewFitsThePictureAndTheScaleBar) {
  square_survey();
  build(tree());
  RecordingCanvas canvas(400, 200);
  ScaleValue bar(3);
  draw(tree(), canvas, bar);
  EXPECT_EQ(bar.value(), 0);  // the first drawing after a reset puts the bar back
  EXPECT_DOUBLE_EQ(view().y_extent, 1200);
  EXPECT_DOUBLE_EQ(view().x_extent, 2400);
  EXPECT_DOUBLE_EQ(view().x_centre, 500);
  EXPECT_DOUBLE_EQ(view().y_min, -100);
  EXPECT_DOUBLE_EQ(view().x_scale, view().y_scale);
  EXPECT_EQ(processing_state().site_map.site_map_drawn, -1);

  for (int v : {2, -5}) {
    bar.set_value(v);
    processing_state().site_map.site_map_drawn = 0;
    draw(tree(), canvas, bar);
    EXPECT_NEAR(view().y_extent, 1200 * std::pow(1.585, -v), 1e-3) << v;
  }
}

TEST_F(SiteMapDrawingTest, LayersUseTheirWidthsColoursAndCheckedNodes) {
  square_survey();
  reading(line_, {{"PlotPointX", Value(500.0)}, {"PlotPointY", Value(500.0)}});
  reading(other_, {{"PlotPointX", Value(600.0)}, {"PlotPointY", Value(400.0)}});
  SiteMap& map = processing_state().site_map;
  map.initialise_locations =
      each_letter([this](int16_t, const std::string& letter, int32_t& count,
                         ElectrodeTable& entries, int32_t& positions, std::vector<int32_t>& index) {
        const double y = letter == "C" ? 300 : 700;
        entries = {{0, 0, 0, 0}, {double(line_), 100, y, 0}, {double(other_), 200, y, 0}};
        count = 2;
        index = {0, 1, 2};
        positions = 2;
      });
  build(tree());
  auto& d = view::view_state();
  d.display_reading_count = 1;
  db::ReadingValues r;
  r.C1X = 100, r.C1Y = 300, r.C2X = 900, r.C2Y = 300, r.P1X = 400, r.P1Y = 700, r.P2X = 450,
  r.P2Y = 700, r.PlotPoint = 10;
  d.display_readings = {db::ReadingValues{}, r};
  RecordingCanvas canvas(300, 300);
  ScaleValue bar;
  draw(tree(false), canvas, bar);
  // Plot points: black, width 4, those of the checked node only (the view runs from
  // -100 to 1100 over 300 pixels).
  const auto black = canvas.of_colour(colour_black);
  ASSERT_EQ(black.size(), 3u);
  std::vector<double> xs;
  for (const auto& b : black) {
    EXPECT_EQ(b.width, 4);
    xs.push_back(b.x);
  }
  EXPECT_EQ(xs, (std::vector<double>{25, 150, 275}));
  const auto magenta = canvas.of_colour(colour_magenta);
  ASSERT_EQ(magenta.size(), 1u);
  EXPECT_EQ(magenta[0].width, 2);
  EXPECT_EQ(canvas.of_colour(colour_blue).size(), 1u);
  const auto red = canvas.of_colour(colour_red);
  ASSERT_EQ(red.size(), 2u);  // C1 and C2 of the displayed reading
  EXPECT_EQ(red[0].width, 5);
  const auto green = canvas.of_colour(colour_green);
  ASSERT_EQ(green.size(), 2u);
  EXPECT_EQ(green[0].width, 4);
  // Order: plot points, C, P, displayed electrodes.
  EXPECT_EQ(canvas.calls.front().colour, colour_black);
  EXPECT_EQ(canvas.calls.back().colour, colour_green);

  // A second request leaves the picture as it is.
  const size_t calls = canvas.calls.size();
  draw(tree(false), canvas, bar);
  EXPECT_EQ(canvas.calls.size(), calls);
  EXPECT_EQ(canvas.clears, 1);
}

TEST_F(SiteMapDrawingTest, TemMarksLargeSdAndDrawsOnlyReceiverOne) {
  view::view_state().display_survey_type = 4;
  reading(line_, {{"PlotPointX", Value(0.0)}, {"PlotPointY", Value(0.0)}, {"SD", Value(0.003)}});
  reading(line_, {{"PlotPointX", Value(100.0)}, {"PlotPointY", Value(0.0)}, {"SD", Value(0.002)}});
  SiteMap& map = processing_state().site_map;
  map.initialise_locations =
      each_letter([this](int16_t, const std::string&, int32_t& count, ElectrodeTable& entries,
                         int32_t& positions, std::vector<int32_t>& index) {
        entries = {{0, 0, 0, 0}, {double(line_), 50, 0, 0}};
        count = positions = 1;
        index = {0, 1};
      });
  build(tree());
  auto& d = view::view_state();
  db::ReadingValues r;
  r.C1X = 10, r.C2X = 20, r.P1X = 30, r.P2X = 40;
  d.display_readings = {db::ReadingValues{}, r};
  d.display_reading_count = 1;
  RecordingCanvas canvas(200, 200);
  ScaleValue bar;
  draw(tree(), canvas, bar);
  const auto red = canvas.of_colour(colour_red);
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].width, 7);
  EXPECT_EQ(canvas.of_colour(colour_black).size(), 2u);
  EXPECT_EQ(canvas.of_colour(colour_black)[0].width, 4);
  EXPECT_TRUE(canvas.of_colour(colour_magenta).empty());
  EXPECT_EQ(canvas.of_colour(colour_green).size(), 1u);  // P1 only
  // The red mark lies under its black dot.
  size_t red_at = 0, black_at = 0;
  for (size_t i = 0; i < canvas.calls.size(); ++i) {
    if (canvas.calls[i].colour == colour_red) red_at = i;
    if (canvas.calls[i].colour == colour_black && black_at == 0) black_at = i;
  }
  EXPECT_LT(red_at, black_at);
}

TEST_F(SiteMapDrawingTest, NothingCheckedDrawsAgainNextTime) {
  square_survey();
  FakeTree none({{1, 0, false}, {line_, 1, false}, {other_, 1, false}});
  build(none);
  RecordingCanvas canvas(100, 100);
  ScaleValue bar;
  draw(none, canvas, bar);
  EXPECT_TRUE(canvas.calls.empty());
  EXPECT_EQ(processing_state().site_map.site_map_drawn, 0);
  draw(none, canvas, bar);
  EXPECT_EQ(canvas.clears, 2);
}

TEST_F(SiteMapDrawingTest, NothingIsDrawnWithoutAnOpenDatabaseOrAView) {
  RecordingCanvas canvas(100, 100);
  ScaleValue bar;
  draw(tree(), canvas, bar);  // no reset yet: y_extent 0
  EXPECT_EQ(canvas.clears, 1);
  square_survey();
  build(tree());
  survey().open = false;
  draw(tree(), canvas, bar);
  EXPECT_TRUE(canvas.calls.empty());
  survey().open = true;
}

TEST_F(SiteMapDrawingTest, ElevationLayerIsInclusiveAndBlueWithoutElevation) {
  square_survey();
  reading(line_, {{"PlotPointX", Value(500.0)}, {"PlotPointY", Value(400.0)}});
  SiteMap& map = processing_state().site_map;
  map.initialise_locations =
      each_letter([this](int16_t, const std::string& letter, int32_t& count,
                         ElectrodeTable& entries, int32_t& positions, std::vector<int32_t>& index) {
        if (letter == "C") {
          entries = {{0, 0, 0, 0}};
          count = positions = 0;
          index = {0};
          return;
        }
        entries = {{0, 0, 0, 0}, {double(line_), 500, 500, -99999}, {double(line_), 500, 600, 150}};
        count = positions = 2;
        index = {0, 1, 2};
      });
  build(tree());
  auto& elevation = geometry::geometry_state().elevation;
  elevation.z_min = 100, elevation.z_max = 200;
  RecordingCanvas canvas(100, 100);
  ScaleValue bar;
  SiteMapOptions o;
  o.show_elevation = 1;
  o.hide_plot_points = 1;
  draw(tree(), canvas, bar, o);
  ASSERT_GE(canvas.calls.size(), 2u);
  EXPECT_EQ(canvas.calls[0].colour, colour_blue);
  EXPECT_EQ(canvas.calls[0].width, 10);  // the display's dot size
  EXPECT_EQ(canvas.calls[1].colour, ramp_colour(0.5f));

  // An electrode exactly on the view's border is drawn by the elevation layer; a plot
  // point on the border is not drawn.
  o.hide_plot_points = 0;
  processing_state().site_map.site_map_drawn = 0;
  processing_state().site_map.view.zoom = 1;
  processing_state().site_map.view.base_extent = 200;
  processing_state().site_map.view.x_centre = 500;
  processing_state().site_map.view.y_centre = 500;  // y 400..600
  RecordingCanvas border(100, 100);
  draw(tree(), border, bar, o);
  EXPECT_EQ(border.of_colour(ramp_colour(0.5f)).size(), 1u);
  EXPECT_EQ(border.of_colour(colour_blue).size(), 2u);  // elevation layer and P dots
  EXPECT_TRUE(border.of_colour(colour_black).empty());
}

TEST_F(SiteMapDrawingTest, QImagePictureShowsTheDots) {
  square_survey();
  reading(line_, {{"PlotPointX", Value(500.0)}, {"PlotPointY", Value(500.0)}});
  build(tree());
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::red);
  ImageCanvas canvas(image);
  ScaleValue bar;
  draw(tree(), canvas, bar);
  // Cleared to white, the centre point black.
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(100, 50), QColor(Qt::black));
}

class SiteMapLinksTest : public SiteMapDrawingTest {
 protected:
  void SetUp() override {
    SiteMapDrawingTest::SetUp();
    db().Execute("UPDATE [Survey Structure] SET NumData = 3, NumChildren = 0 WHERE ID = ?",
                 {Value(line_)});
    db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
    view::view_state().current_node = 2;  // tree index of line_
  }
  int32_t link_row(int32_t type, double c1, double c2, double p1, double p2, Columns more = {}) {
    Columns c = {{"SurveyType", Value(type)}, {"C1X", Value(c1)},
                 {"C1Y", Value(0.0)},         {"C2X", Value(c2)},
                 {"C2Y", Value(0.0)},         {"P1X", Value(p1)},
                 {"P1Y", Value(10.0)},        {"P2X", Value(p2)},
                 {"P2Y", Value(10.0)},        {"PlotPointX", Value((c1 + p1) / 2)},
                 {"PlotPointY", Value(5.0)}};
    c.insert(c.end(), more.begin(), more.end());
    return reading(line_, c);
  }
  std::vector<RecordingCanvas::Call> links(int16_t show_links, int16_t show_all) {
    build(tree());
    processing_state().site_map.site_map_drawn = 0;
    RecordingCanvas canvas(500, 500);
    ScaleValue bar;
    SiteMapOptions o;
    o.show_links = show_links;
    o.show_all_links = show_all;
    o.hide_plot_points = 1;
    draw(tree(), canvas, bar, o);
    std::vector<RecordingCanvas::Call> lines;
    for (const auto& c : canvas.calls)
      if (c.kind == 'l') lines.push_back(c);
    return lines;
  }
  // The current cell names display reading 1.
  void current(const db::ReadingValues& r) {
    auto& d = view::view_state();
    d.display_readings = {db::ReadingValues{}, r};
    d.display_reading_count = 1;
    d.cell_reading_range.resize(1, 1, 2, -1);
    d.cell_reading_range(1, 1, 1) = 1;
    d.current_plot_point = d.current_level = 1;
  }
};

TEST_F(SiteMapLinksTest, EachArrayDrawsItsFigure) {
  link_row(5, 0, 0, 100, 100);
  link_row(2, 200, 200, 300, 350);
  link_row(1, 400, 450, 500, 550);
  link_row(1, 400, 450, 500, 550);  // the same configuration once
  const auto lines = links(0, 1);
  EXPECT_EQ(lines.size(), 1u + 3u + 4u);
  for (const auto& l : lines) {
    EXPECT_EQ(l.colour, colour_black);
    EXPECT_EQ(l.width, 1);
  }
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "SELECT DISTINCT SurveyType,C1X as X1,C1Y AS Y1,C2X as X2,C2Y AS Y2,P1X AS X3,P1Y "
            "AS Y3,P2X AS X4,P2Y AS Y4 FROM [Readings Data Table] WHERE Owner = " +
                std::to_string(line_));
}

TEST_F(SiteMapLinksTest, RootOrNodeWithoutDataDrawsNothing) {
  link_row(5, 0, 0, 100, 100);
  view::view_state().current_node = 1;  // the root has children
  db().Execute("UPDATE [Survey Structure] SET NumChildren = 2, NumData = 5 WHERE ID = 1");
  db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
  EXPECT_TRUE(links(0, 1).empty());
  db().Execute("UPDATE [Survey Structure] SET NumData = 0 WHERE ID = ?", {Value(line_)});
  view::view_state().current_node = 2;
  db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
  EXPECT_TRUE(links(0, 1).empty());
}

TEST_F(SiteMapLinksTest, CurrentSurfaceReadingMatchesItsPlotPointWithinAHundredth) {
  link_row(5, 0, 0, 100, 100, {{"PlotPoint", Value(12.345)}, {"NLevel", Value(2.0)}});
  link_row(5, 0, 0, 200, 200, {{"PlotPoint", Value(13.0)}, {"NLevel", Value(2.0)}});
  db::ReadingValues r;
  r.PlotPoint = 12.345;
  r.NLevel = 2;
  current(r);
  EXPECT_EQ(links(1, 1).size(), 1u);
  const LinkStatement s = link_statement(line_, 1);
  EXPECT_NE(s.sql.find(" AND ABS(PlotPoint - ?) < 0.005 AND ABS(nlevel - ?) < 0.005"),
            std::string::npos);
  // Without "Show links" every row of the node is drawn.
  EXPECT_EQ(links(0, 1).size(), 2u);
}

TEST_F(SiteMapLinksTest, DownholeLineWithApostropheSelectsItsOwnRows) {
  link_row(1, 0, 10, 100, 110, {{"TxLine", Value("DH O'Neil")}, {"RxLine", Value("DH 2")}});
  link_row(1, 0, 10, 200, 210, {{"TxLine", Value("DH O")}, {"RxLine", Value("DH 2")}});
  link_row(1, 50, 60, 300, 310, {{"TxLine", Value("DH O'Neil")}, {"RxLine", Value("DH 2")}});
  db::ReadingValues r;
  r.DownholeDataType = 1;
  r.C1X = 0, r.C2X = 10, r.P1X = 100, r.P1Y = 10, r.P2X = 110, r.P2Y = 10;
  current(r);
  auto& d = view::view_state();
  d.selected_tx_lines = {"DH O'Neil", ""};
  d.selected_rx_lines = {"DH 2", ""};
  d.diagonal_highlight_mode = 3;
  EXPECT_EQ(links(1, 0).size(), 8u);  // both rows of the line, none of "DH O"
  d.diagonal_highlight_mode = 0;      // same transmitter electrodes only
  EXPECT_EQ(links(1, 0).size(), 4u);
}

}  // namespace
}  // namespace orvex::processing
