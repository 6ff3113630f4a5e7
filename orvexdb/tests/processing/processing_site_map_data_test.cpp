// The site map's plot-point and electrode lists, the view fitted to the checked nodes,
// and the colours of values.
#include "../support/site_map_test_support.h"

#include "dao/layer_state.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_colours.h"
#include "processing/site_map/site_map_data.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

namespace orvex::processing {
namespace {

using kestrine::dao::Value;
using testing::Columns;
using testing::each_letter;
using testing::FakeTree;

class SiteMapDataTest : public testing::SiteMapTest {
 protected:
  void SetUp() override {
    SiteMapTest::SetUp();
    line12_ = add_node("Line 12", 1);
    line13_ = add_node("Line 13", 1);
  }
  int32_t point(int32_t owner, double x, double y, Columns more = {}) {
    more.insert(more.begin(), {{"PlotPointX", Value(x)}, {"PlotPointY", Value(y)}});
    return reading(owner, more);
  }
  FakeTree tree(bool check12 = true, bool check13 = true) const {
    return FakeTree({{1, 0, true}, {line12_, 1, check12}, {line13_, 1, check13}});
  }
  const SiteMapData& data() { return processing_state().site_map.data; }
  const SiteMapView& view() { return processing_state().site_map.view; }
  void build(const FakeTree& t, int32_t mode = 0) {
    initialise_site_map_data(t, mode, 0, geometry::PointTransform{});
  }
  // The location lookup gives each letter one electrode of line 12 at (x, y) and counts
  // its calls.
  void electrodes_at(double x, double y, int& calls) {
    processing_state().site_map.initialise_locations = each_letter(
        [this, x, y, &calls](int16_t, const std::string&, int32_t& count, ElectrodeTable& entries,
                             int32_t& positions, std::vector<int32_t>& index) {
          ++calls;
          entries = {{0, 0, 0, 0}, {double(line12_), x, y, 0}};
          count = positions = 1;
          index = {0, 1};
        });
  }
  int32_t line12_ = 0, line13_ = 0;
};

TEST_F(SiteMapDataTest, PositionsWithinOneAreOnePointOfTheirNode) {
  struct Case {
    std::vector<std::tuple<int, double, double>> rows;  // node (12 or 13), x, y
    int32_t points;
  };
  const Case cases[] = {
      {{{12, 100.0, 50.0}, {12, 100.4, 50.5}}, 1},
      {{{12, 100.0, 50.0}, {12, 100.6, 50.5}}, 2},
      // Another node at the same position keeps a point of its own.
      {{{12, 100.0, 50.0}, {13, 100.0, 50.0}}, 2},
  };
  for (const auto& c : cases) {
    db().Execute("DELETE * FROM [Readings Data Table]");
    for (const auto& [node, x, y] : c.rows) point(node == 12 ? line12_ : line13_, x, y);
    processing_state().site_map.data.is_valid = 0;
    build(tree());
    EXPECT_EQ(data().plot_point_count, c.points);
  }
  // With only node 13 checked its point still frames the map.
  build(tree(false, true));
  EXPECT_EQ(data().plot_point_owner[2], line13_);
  EXPECT_DOUBLE_EQ(view().x_centre, 100.0);
  EXPECT_DOUBLE_EQ(view().x_extent, 100.0);
}

TEST_F(SiteMapDataTest, StatementSkipsUnusedAndNullRowsAndKeepsTheLargestTemSd) {
  point(line12_, 10, 10, {{"SD", Value(0.001)}});
  point(line12_, 10.2, 10, {{"SD", Value(0.004)}});
  point(line12_, 10.3, 10, {{"SD", Value(nullptr)}});
  point(line12_, 50, 10, {{"SD", Value(0.002)}, {"UseReading", Value(false)}});
  reading(line12_, {{"PlotPointY", Value(10.0)}});  // no PlotPointX
  view::view_state().display_survey_type = 4;
  build(tree());
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "SELECT DISTINCT Owner,PlotPointX,PlotPointY,SD FROM [Readings Data Table] WHERE "
            "UseReading=Yes ORDER BY Owner,PlotPointX,PlotPointY;");
  ASSERT_EQ(data().plot_point_count, 1);
  EXPECT_FLOAT_EQ(static_cast<float>(data().plot_points[1][3]), 0.004f);

  view::view_state().display_survey_type = 1;
  processing_state().site_map.data.is_valid = 0;
  build(tree());
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "SELECT Owner,PlotPointX,PlotPointY FROM [Readings Data Table] WHERE UseReading=Yes;");
  ASSERT_EQ(data().plot_point_count, 1);
  EXPECT_EQ(data().plot_points[1][3], -99999);
  EXPECT_EQ(data().is_valid, -1);
  EXPECT_EQ(processing_state().site_map.site_map_drawn, 0);
}

// The one pass gives the rows of the query it stands for, in its order, or leaves them to
// the query where a value is stored as another kind than its column's.
TEST_F(SiteMapDataTest, OnePassGivesTheDistinctQuerysRowsInItsOrder) {
  struct Case {
    const char* what;
    // Rows of (Owner, UseReading, PlotPointX, PlotPointY) as SQL values, written beside
    // the program's connection, which refuses text in a number column.
    std::vector<const char*> readings;
    bool one_pass;
  };
  const std::vector<Case> cases{
      {"repeats, ties in x, Nulls, unused readings, extremes",
       {"12, -1, 5, 1", "12, -1, 5, 1", "12, -1, 5, 0", "12, -1, 4.5, 7", "12, -1, Null, 3",
        "12, -1, 3, Null", "12, -1, Null, Null", "12, -1, Null, Null", "12, 0, 1, 1",
        "13, -1, 5, 1", "13, -1, -2, 1", "11, -1, 100, -3", "12, -1, 1e300, 2",
        "12, -1, -1e-300, 2", "12, -1, 0, 2", "12, -1, -0.0, 2", "-7, -1, 0.1, 0.2"},
       true},
      {"whole numbers and numbers given as text",
       {"12, -1, '5', 1", "12, -1, 5.0, '1'", "12, -1, '5.25', '-1'", "'13', -1, 2, 2"},
       true},
      {"a coordinate that is no number is the query's",
       {"12, -1, 'east', 1", "12, -1, 5, 1"},
       false},
      {"a coordinate stored as bytes is the query's", {"12, -1, 5, X'01'"}, false},
      {"a Null node is the query's", {"Null, -1, 1, 1", "12, -1, 1, 1"}, false},
      {"a node that is no whole number is the query's", {"12.5, -1, 1, 1"}, false},
      {"a node beyond the node's range is the query's", {"4294967296, -1, 1, 1"}, false},
      {"no readings", {}, true},
      {"only unused readings", {"12, 0, 1, 1"}, true},
  };
  const std::string query =
      "SELECT DISTINCT Owner,PlotPointX,PlotPointY FROM [Readings Data Table] WHERE "
      "UseReading=Yes ORDER BY Owner,PlotPointX,PlotPointY;";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::testing::run_on_file(file_, "DELETE FROM [Readings Data Table]");
    for (const char* r : c.readings)
      db::testing::run_on_file(file_,
                               std::string("INSERT INTO [Readings Data Table] (Owner, UseReading, "
                                           "PlotPointX, PlotPointY) VALUES (") +
                                   r + ")");
    std::vector<PlotPointRow> got;
    ASSERT_EQ(distinct_plot_point_rows("PlotPointX", "PlotPointY", got), c.one_pass);
    if (!c.one_pass) continue;
    auto rs = db().OpenRecordset(query);
    size_t i = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++i) {
      SCOPED_TRACE(i);
      ASSERT_LT(i, got.size());
      const Value x = rs.Fields(1).value(), y = rs.Fields(2).value();
      EXPECT_EQ(got[i].owner, rs.Fields(0).value().as_long());
      EXPECT_EQ(got[i].has_x, !x.is_null());
      EXPECT_EQ(got[i].has_y, !y.is_null());
      if (!x.is_null()) {
        EXPECT_EQ(got[i].x, x.as_double());
      }
      if (!y.is_null()) {
        EXPECT_EQ(got[i].y, y.as_double());
      }
    }
    EXPECT_EQ(i, got.size());
  }
}

TEST_F(SiteMapDataTest, MapModeReadsTheMapColumns) {
  point(line12_, 10, 10, {{"MapPlotPointX", Value(500000.0)}, {"MapPlotPointY", Value(7e6)}});
  build(tree(), 1);
  ASSERT_EQ(data().plot_point_count, 1);
  EXPECT_EQ(data().plot_points[1][1], 500000.0);
  EXPECT_EQ(data().coordinate_mode, 1);
}

TEST_F(SiteMapDataTest, ExtentIsASquareAboutTheCheckedPointsAndReceivers) {
  struct Case {
    std::vector<std::pair<double, double>> points;
    bool checked;
    double x_min, x_max, y_min, y_max;
  };
  const Case cases[] = {
      {{}, true, -1, 1, -1, 1},
      {{{100, 100}}, false, -1, 1, -1, 1},
      {{{200, 300}}, true, 150, 250, 250, 350},
      {{{0, 0}, {1000, 200}}, true, 0, 1000, -400, 600},
      {{{0, 0}, {200, 1000}}, true, -400, 600, 0, 1000},
  };
  for (const auto& c : cases) {
    db().Execute("DELETE * FROM [Readings Data Table]");
    for (const auto& [x, y] : c.points) point(line12_, x, y);
    processing_state().site_map.data.is_valid = 0;
    build(tree(c.checked, true));
    EXPECT_DOUBLE_EQ(view().x_min, c.x_min);
    EXPECT_DOUBLE_EQ(view().x_max, c.x_max);
    EXPECT_DOUBLE_EQ(view().y_min, c.y_min);
    EXPECT_DOUBLE_EQ(view().y_max, c.y_max);
    EXPECT_DOUBLE_EQ(view().x_extent, c.x_max - c.x_min);
    EXPECT_DOUBLE_EQ(view().y_centre, (c.y_max + c.y_min) / 2);
    EXPECT_EQ(view().zoom, 0.0f);
  }
}

TEST_F(SiteMapDataTest, ReceiversWidenTheExtentAndCurrentElectrodesDoNot) {
  point(line12_, 100, 100);
  SiteMap& map = processing_state().site_map;
  map.initialise_locations =
      each_letter([this](int16_t, const std::string& letter, int32_t& count,
                         ElectrodeTable& entries, int32_t& positions, std::vector<int32_t>& index) {
        const double x = letter == "C" ? 90000 : 300;
        entries = {{0, 0, 0, 0}, {double(line12_), x, 100, 0}};
        count = 1;
        index = {0, 1};
        positions = 1;
      });
  build(tree());
  EXPECT_EQ(map.data.c_electrode_count, 1);
  EXPECT_DOUBLE_EQ(view().x_min, 100);
  EXPECT_DOUBLE_EQ(view().x_max, 300);
  // The transform of the output window moves what the extent covers.
  geometry::PointTransform shift;
  shift.active = -1;
  shift.new_origin_x = 1000;
  reset_sitemap_data(tree(), -1, shift);
  EXPECT_DOUBLE_EQ(view().x_min, 1100);
  EXPECT_DOUBLE_EQ(view().x_max, 1300);
  reset_sitemap_data(tree(), 0, shift);
  EXPECT_DOUBLE_EQ(view().x_min, 100);
}

// A remote receiver (a pole array's electrode put far off, as at 9,999,999 m) would shrink
// the survey to a dot: the view keeps to the plot points and the receivers about them.
TEST_F(SiteMapDataTest, RemoteReceiversDoNotWidenTheExtent) {
  for (int k = 0; k <= 10; ++k) point(line12_, 100.0 * k, 0);
  point(line13_, 500, 100);
  SiteMap& map = processing_state().site_map;
  map.initialise_locations =
      each_letter([this](int16_t, const std::string&, int32_t& count, ElectrodeTable& entries,
                         int32_t& positions, std::vector<int32_t>& index) {
        entries = {{0, 0, 0, 0},
                   {double(line12_), -50, 0, 0},
                   {double(line12_), 1250, 0, 0},
                   {double(line13_), 9999999, 9999999, 0}};
        count = positions = 3;
        index = {0, 1, 2, 3};
      });
  build(tree());
  EXPECT_DOUBLE_EQ(view().x_min, -50);
  EXPECT_DOUBLE_EQ(view().x_max, 1250);
  EXPECT_DOUBLE_EQ(view().y_min, 50 - 650);
  EXPECT_DOUBLE_EQ(view().y_max, 50 + 650);
}

TEST_F(SiteMapDataTest, ValidListsAreReusedForTheSameMode) {
  point(line12_, 100, 100);
  int calls = 0;
  electrodes_at(1, 1, calls);
  build(tree());
  build(tree());
  EXPECT_EQ(calls, 2);  // C and P once
  build(tree(), 1);
  EXPECT_EQ(calls, 4);
}

TEST_F(SiteMapDataTest, AShowWithNoNodeCheckedLeavesTheListsUntilAUseNeedsThem) {
  point(line12_, 200, 300, {{"MapPlotPointX", Value(8000.0)}, {"MapPlotPointY", Value(300.0)}});
  point(line13_, 500, 300, {{"MapPlotPointX", Value(9000.0)}, {"MapPlotPointY", Value(300.0)}});
  SiteMap& map = processing_state().site_map;
  int calls = 0;
  electrodes_at(200, 300, calls);
  const FakeTree none({{1, 0, false}, {line12_, 1, false}, {line13_, 1, false}});
  const auto show = [&](const FakeTree& t, int32_t mode) {
    initialise_site_map_data_when_shown(t, mode, 0, geometry::PointTransform{});
  };
  // Built at once, the lists of the checked nodes.
  build(tree());
  const SiteMapData built = data();
  const SiteMapView fitted = view();
  ASSERT_EQ(built.plot_point_count, 2);
  EXPECT_EQ(calls, 2);

  // No node checked: nothing is read, another mode's lists go, the view is fitted to none.
  show(none, 1);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(data().waiting);
  EXPECT_EQ(data().plot_point_count, 0);
  EXPECT_EQ(data().coordinate_mode, 1);
  EXPECT_DOUBLE_EQ(view().x_min, -1);
  EXPECT_DOUBLE_EQ(view().x_max, 1);
  EXPECT_EQ(map.site_map_drawn, 0);
  // A use that needs them builds the waiting lists for the mode the show asked for, once.
  build_waiting_site_map_data();
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(data().waiting);
  ASSERT_EQ(data().plot_point_count, 2);
  EXPECT_EQ(data().plot_points[2][1], 9000.0);
  build_waiting_site_map_data();
  EXPECT_EQ(calls, 4);

  // A node checked after such a show: the lists and the view are those of a build at once.
  show(none, 0);
  reset_sitemap_data(tree(), 0, geometry::PointTransform{});
  EXPECT_EQ(calls, 6);
  EXPECT_FALSE(data().waiting);
  ASSERT_EQ(data().plot_point_count, built.plot_point_count);
  for (int32_t i = 1; i <= built.plot_point_count; ++i) {
    EXPECT_EQ(data().plot_points[static_cast<size_t>(i)],
              built.plot_points[static_cast<size_t>(i)]);
    EXPECT_EQ(data().plot_point_owner[static_cast<size_t>(i)],
              built.plot_point_owner[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(data().p_electrode_count, built.p_electrode_count);
  for (double SiteMapView::*edge :
       {&SiteMapView::x_min, &SiteMapView::x_max, &SiteMapView::y_min, &SiteMapView::y_max})
    EXPECT_DOUBLE_EQ(view().*edge, fitted.*edge);

  // A node checked at the show itself builds them there.
  show(none, 1);
  show(tree(false, true), 0);
  EXPECT_EQ(calls, 8);
  EXPECT_FALSE(data().waiting);
  EXPECT_EQ(data().plot_point_count, 2);
  EXPECT_DOUBLE_EQ(view().x_centre, 500);
}

TEST_F(SiteMapDataTest, RejectedStatementIsShownAndKeepsTheFlags) {
  point(line12_, 100, 100, {{"SD", Value(nullptr)}});
  view::view_state().display_survey_type = 4;  // a Null SD starting a point
  build(tree());
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].rfind("An error occurred while displaying the site map: ", 0), 0u);
  EXPECT_EQ(data().is_valid, 0);
}

TEST_F(SiteMapDataTest, ColourOfValueFollowsTheDisplaySettings) {
  util::ProgramPreferences& prefs = util::program_preferences();
  struct Case {
    int32_t index;
    float min, max, value;
    int log, conductivity, absolute_vp;
    float t;  // -1: white, value unchanged
  };
  const Case cases[] = {
      {1, 10, 1000, 100, 0, 0, 0, 90.0f / 990.0f},
      {1, 10, 1000, 100, 0, 1, 0, 1 - 90.0f / 990.0f},
      {1, 10, 1000, 100, 1, 0, 0, 0.5f},
      {1, 10, 1000, 0, 0, 0, 0, -1},
      {1, 10, 1000, -5, 0, 0, 0, -1},
      {1, 10, 1000, 5000, 0, 0, 0, 1},
      {9, 0, 100, -50, 0, 0, 0, 0},
      {9, 0, 100, -50, 0, 0, 1, 0.5f},
      {4, 0, 6, -3, 0, 0, 0, 0.5f},
      {5, 0, 6, -9999, 0, 0, 0, -1},
      {5, 4, 4, 4, 0, 0, 0, 0},
      {1, 10, 10, 50, 1, 0, 0, 0},
      // A logarithmic scale from 0 places the value linearly.
      {1, 0, 1000, 250, 1, 0, 0, 0.25f},
  };
  for (const auto& c : cases) {
    prefs.DisplayLogRes = c.log;
    prefs.DisplayResAsConductivitiy = c.conductivity;
    prefs.DisplayAbsoluteVP = c.absolute_vp;
    float value = c.value;
    const int32_t colour = get_colour_for_value(c.index, c.min, c.max, value);
    if (c.t < 0) {
      EXPECT_EQ(colour, 0xFFFFFF) << c.index << " " << c.value;
      EXPECT_EQ(value, c.value);
    } else {
      EXPECT_NEAR(value, c.t, 1e-6) << c.index << " " << c.value;
      EXPECT_EQ(colour, ramp_colour(c.t));
    }
  }
  // The ends of the ramp: blue at 0, red at 1.
  EXPECT_EQ(ramp_colour(0), 0xFF0000);
  EXPECT_EQ(ramp_colour(1), 0x0000FF);
}

}  // namespace
}  // namespace orvex::processing
