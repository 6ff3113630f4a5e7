// Series registration: groups and series from the rows of one array, axis-space values,
// default colours, growth of the stored arrays and re-entry.
#include "engine_test_support.h"
#include "qelplot/chart_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace qel;
using namespace qel::chart;
using qel::testing::rows_array;

namespace {

constexpr quint32 kBlack = 0, kWhite = 0xFFFFFF, kRed = bgr(255, 0, 0);

std::vector<int> group_row(const ChartEngine& e, int g) {
  return {e.group_table()(g, 1), e.group_table()(g, 2), e.group_table()(g, 3)};
}

}  // namespace

TEST(GraphRegistration, GroupsSeriesAndDefaultColours) {
  struct Case {
    const char* name;
    HostArray2D<double> data;
    int groups, series;
    std::vector<std::vector<int>> table;
    std::vector<quint32> colours;
  };
  std::vector<Case> cases;
  cases.push_back({"one group, two series",
                   rows_array({{7, 1, 2, 3}, {-2, 5, 6, 7}, {-3, 8, 9, 10}}),
                   1,
                   2,
                   {{1, 2, 3}},
                   {kBlack, kRed}});
  cases.push_back(
      {"colours restart in each group",
       rows_array({{0, 1, 2, 3}, {-2, 1, 1, 1}, {1, 4, 5, 6}, {-2, 2, 2, 2}, {-2, 3, 3, 3}}),
       2,
       3,
       {{1, 1, 3}, {2, 3, 3}},
       {kBlack, kBlack, kRed}});
  cases.push_back({"group after group is empty, final group row counted",
                   rows_array({{0, 1, 2}, {1, 3, 4}, {-2, 5, 6}, {1, 7, 8}}),
                   3,
                   1,
                   {{1, 0, 2}, {1, 1, 2}, {2, 1, 2}},
                   {kBlack}});
  for (const Case& c : cases) {
    ChartEngine e;
    e.RegisterData(c.data);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(e.group_count(), c.groups);
    EXPECT_EQ(e.series_count(), c.series);
    EXPECT_EQ(e.point_count(), ArrayUBound(c.data, 2));
    for (int g = 1; g <= c.groups; ++g)
      EXPECT_EQ(group_row(e, g), c.table[static_cast<std::size_t>(g - 1)]) << g;
    for (int s = 1; s <= c.series; ++s) {
      EXPECT_EQ(e.series_options()[static_cast<std::size_t>(s)].colour,
                c.colours[static_cast<std::size_t>(s - 1)])
          << s;
      EXPECT_EQ(e.series_options()[static_cast<std::size_t>(s)].line_width, 1);
      for (int p = 1; p <= e.point_count(); ++p) {
        EXPECT_EQ(e.point_markers()(s, p), 0);
        EXPECT_EQ(e.point_marker_colours()(s, p), -1);
      }
    }
    EXPECT_FALSE(e.registering());
  }
}

TEST(GraphRegistration, StoresCodesAndValues) {
  ChartEngine e;
  e.RegisterData(rows_array({{0, 1, 2, 3}, {-3, 10, -999, -2e31}}));
  EXPECT_EQ(e.y_values()(1, 0), -3.0);
  EXPECT_EQ(e.x_values()(1, 3), 3.0);
  EXPECT_EQ(e.y_values()(1, 1), 10.0);
  EXPECT_EQ(e.y_values()(1, 2), -1.0e32);  // DataNull
  EXPECT_EQ(e.y_values()(1, 3), -1.0e32);  // below -1e30
}

TEST(GraphRegistration, NothingRegisteredLeavesEverythingAlone) {
  ChartEngine e;
  e.RegisterData(rows_array({{0, 1, 2}, {-2, 3, 4}}));
  const std::vector<HostArray2D<double>> empty = {
      HostArray2D<double>(), HostArray2D<double>(0, 0, 0, 3), HostArray2D<double>(0, 3, 0, 0)};
  for (const auto& a : empty) {
    e.RegisterData(a);
    EXPECT_EQ(e.group_count(), 1);
    EXPECT_EQ(e.series_count(), 1);
    EXPECT_EQ(e.point_count(), 2);
  }
}

TEST(GraphRegistration, OnlyGroupRowsUpdateTheCountsAndTable) {
  ChartEngine e;
  e.RegisterData(rows_array({{0, 1, 2}, {-2, 3, 4}}));
  e.RegisterData(rows_array({{0, 5, 6, 7}, {1, 8, 9, 10}}));
  EXPECT_EQ(e.group_count(), 2);
  EXPECT_EQ(e.series_count(), 0);
  EXPECT_EQ(e.point_count(), 3);
  EXPECT_EQ(group_row(e, 2), (std::vector<int>{1, 0, 3}));
  EXPECT_FALSE(e.registering());
  EXPECT_EQ(e.x_values()(1, 1), 1.0);  // values untouched
}

TEST(GraphRegistration, FirstSeriesIsWhiteOnABlackPicture) {
  ChartEngine e;
  e.setBackColor(0);
  e.RegisterData(rows_array({{0, 1}, {-2, 1}, {-2, 2}}));
  EXPECT_EQ(e.series_options()[1].colour, kWhite);
  EXPECT_EQ(e.series_options()[2].colour, kRed);
}

TEST(GraphRegistration, ValuesAreStoredInAxisSpaceOfTheTimeOfRegistration) {
  ChartEngine e;
  e.setXAxisType(LogLinear);
  e.setYAxisType(LogLinear);
  e.RegisterData(rows_array({{0, 100, 0.5, -1000}, {-2, 100, 0.5, -1000}}));
  const std::vector<double> expected = {3, 0.5, -4};
  for (int p = 1; p <= 3; ++p) {
    EXPECT_NEAR(e.x_values()(1, p), expected[static_cast<std::size_t>(p - 1)], 1e-12);
    EXPECT_NEAR(e.y_values()(1, p), expected[static_cast<std::size_t>(p - 1)], 1e-12);
  }
  e.setYAxisType(linear);
  EXPECT_NEAR(e.y_values()(1, 1), 3.0, 1e-12);  // not converted afterwards
}

TEST(GraphRegistration, AxisTransforms) {
  struct Case {
    int type;
    double cutoff, v, forward, back;
  };
  // back: from_axis of the forward value
  const std::vector<Case> cases = {
      {LogLinear, 1, 100, 3, 100},        {LogLinear, 1, 0.5, 0.5, 0.5},
      {LogLinear, 1, -1000, -4, -1000},   {LogLinear, 1, 1, 1, 1},
      {LogLinear, 1, -1, -1, -1},         {linear, 1, 123.5, 123.5, 123.5},
      {LogLinear, 0.01, 1, 3, 1},         {2, 1, 100, 3, 0},
      {LogLinear, 1, -2e30, -2e30, -2e30}};
  for (const Case& c : cases) {
    AxisSettings a{c.type, c.cutoff, std::log(10.0), 10};
    const double u = to_axis(c.v, a);
    EXPECT_NEAR(u, c.forward, 1e-12 * std::max(1.0, std::fabs(c.forward))) << c.v;
    EXPECT_NEAR(from_axis(u, a), c.back, 1e-9 * std::max(1.0, std::fabs(c.back))) << c.v;
  }
  ChartEngine e;
  e.setYAxisType(LogLinear);
  EXPECT_EQ(e.to_axis_y(-999), -1.0e32);
  EXPECT_NEAR(e.from_axis_y(3), 100, 1e-9);
}

TEST(GraphRegistration, GrowingKeepsSeriesOptions) {
  ChartEngine e;
  e.RegisterData(rows_array({{0, 1}, {-2, 1}, {-2, 2}}));
  e.SetSeriesOptions(1, 2, 255, "kept", 4, 0, 3);

  HostArray2D<double> big(0, 200, 0, 2, 1.0);
  big(0, 0) = 0;
  for (int r = 1; r <= 200; ++r) big(r, 0) = -2;
  e.RegisterData(big);
  ASSERT_EQ(e.series_count(), 200);
  ASSERT_EQ(e.series_options().size(), 201u);
  // Options of the old series stay; new series start as at creation and can be picked.
  EXPECT_EQ(e.series_options()[2].legend, "kept");
  EXPECT_EQ(e.series_options()[2].marker, 4);
  EXPECT_FALSE(e.series_options()[2].selectable);
  for (std::size_t s : {1u, 129u, 200u}) {
    EXPECT_TRUE(e.series_options()[s].selectable) << s;
    EXPECT_EQ(e.series_options()[s].line_width, 1) << s;
  }
  EXPECT_EQ(e.y_values().ubound(1), 200);

  HostArray2D<double> small(0, 10, 0, 2, 1.0);
  small(0, 0) = 0;
  for (int r = 1; r <= 10; ++r) small(r, 0) = -2;
  e.RegisterData(small);
  EXPECT_EQ(e.series_count(), 10);
  EXPECT_EQ(e.series_options().size(), 201u);
  EXPECT_EQ(e.y_values().ubound(1), 200);
}

TEST(GraphRegistration, ReentryDuringRegistrationOrDrawingHasNoEffect) {
  ChartEngine e;
  int nested = 0;
  e.process_events = [&] {
    if (nested++ == 0) e.RegisterData(rows_array({{0, 9, 9, 9, 9}, {-2, 1, 1, 1, 1}}));
  };
  e.RegisterData(rows_array({{0, 1, 2}, {-2, 3, 4}}));
  // The first let-events-run happens before the flag is set; the nested call there
  // registers, then the outer call registers its own array over it.
  EXPECT_EQ(e.point_count(), 2);
  nested = 0;
  int inner_calls = 0;
  e.process_events = [&] {
    if (e.registering() && inner_calls == 0) {
      ++inner_calls;
      e.RegisterData(rows_array({{0, 9, 9, 9, 9}, {-2, 1, 1, 1, 1}}));
    }
  };
  e.RegisterData(rows_array({{0, 1, 2, 3}, {-2, 3, 4, 5}}));
  EXPECT_EQ(inner_calls, 1);
  EXPECT_EQ(e.point_count(), 3);
  EXPECT_EQ(e.x_values()(1, 1), 1.0);
}
