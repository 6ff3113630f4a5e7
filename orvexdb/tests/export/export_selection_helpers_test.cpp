// The geometry helpers the reading selection and the writers share: the elevation list,
// extents, the electrode exchange, the sorted electrode list and the older node list.
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"

#include "../support/node_tree_double.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using ElevationPoint = std::array<double, 3>;

std::vector<ElevationPoint> elevation_points(const OutputElevationList& list) {
  return {list.rows.begin(), list.rows.begin() + list.count};
}

TEST(OutputElevationListHelpers, RepeatsUnsetElevationsOrderAndGrowth) {
  struct Case {
    const char* name;
    int32_t act;
    ElevationPoint point;
    std::vector<ElevationPoint> expected;  // after (0, 0, 5) was listed
  };
  const Case cases[] = {
      {"unset without iAct", 0, {50, 0, -1e32}, {{0, 0, 5}}},
      {"unset with iAct", 1, {50, 0, -1e32}, {{0, 0, 5}, {50, 0, -1e32}}},
      {"0.9 from a listed point", 0, {0.6, 0.3, 9}, {{0, 0, 5}}},
      {"1.1 from a listed point", 0, {0.6, 0.5, 9}, {{0, 0, 5}, {0.6, 0.5, 9}}},
      {"equal x goes after", 0, {0, 7, 9}, {{0, 0, 5}, {0, 7, 9}}},
      {"smaller x goes first", 0, {-3, 0, 9}, {{-3, 0, 9}, {0, 0, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputElevationList list;
    add_output_elevation(0, 0, 0, 5, list);
    add_output_elevation(c.act, c.point[0], c.point[1], c.point[2], list);
    EXPECT_EQ(elevation_points(list), c.expected);
  }
  OutputElevationList list;
  for (int i = 128; i >= 0; --i) add_output_elevation(0, 2.0 * i, 0, i, list);
  EXPECT_EQ(list.count, 129);
  EXPECT_EQ(list.capacity(), 256);
  for (int i = 0; i < 129; ++i) EXPECT_EQ(list.rows[static_cast<std::size_t>(i)][0], 2.0 * i);
  // A list cleared keeps nothing of its rows: a point near the last one is listed anew.
  list.clear();
  add_output_elevation(0, 0.5, 0, 3, list);
  EXPECT_EQ(elevation_points(list), (std::vector<ElevationPoint>{{0.5, 0, 3}}));
}

// A point is compared with every listed point within 1 of it in x, whatever points lie
// between them in the order; a point without a finite x goes last, and every point
// after it goes after the points of larger x only as far back as that point.
TEST(OutputElevationListHelpers, RepeatsAreFoundAmongNeighboursInXAndNonNumbersStayPut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<ElevationPoint> added;
    std::vector<ElevationPoint> expected;
  };
  const Case cases[] = {
      {"near one across others",
       {{0, 0, 1}, {0.3, 5, 2}, {0.6, 10, 3}, {0.9, 20, 4}, {0.5, 0, 5}, {0.5, 9.8, 6}},
       {{0, 0, 1}, {0.3, 5, 2}, {0.6, 10, 3}, {0.9, 20, 4}}},
      {"x within 1, y apart",
       {{0, 0, 1}, {0.3, 5, 2}, {0.5, 2, 3}},
       {{0, 0, 1}, {0.3, 5, 2}, {0.5, 2, 3}}},
      {"1 apart in x is apart",
       {{1, 0, 1}, {0, 0, 2}, {2, 0, 3}},
       {{0, 0, 2}, {1, 0, 1}, {2, 0, 3}}},
      {"between equal x",
       {{0, 0, 1}, {5, 0, 2}, {5, 3, 3}, {5, 6, 4}, {2, 0, 5}},
       {{0, 0, 1}, {2, 0, 5}, {5, 0, 2}, {5, 3, 3}, {5, 6, 4}}},
      {"repeats of points offered long before and just before",
       {{0, 0, 1},
        {10, 0, 2},
        {20, 0, 3},
        {30, 0, 4},
        {40, 0, 5},
        {0.5, 0, 6},
        {40.5, 0, 7},
        {19.5, 0.2, 8}},
       {{0, 0, 1}, {10, 0, 2}, {20, 0, 3}, {30, 0, 4}, {40, 0, 5}}},
      {"no number",
       {{0, 0, 1}, {nan, 0, 2}, {-5, 0, 3}, {0.5, 0, 4}},
       {{0, 0, 1}, {nan, 0, 2}, {-5, 0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputElevationList list;
    for (const ElevationPoint& p : c.added) add_output_elevation(0, p[0], p[1], p[2], list);
    const std::vector<ElevationPoint> points = elevation_points(list);
    ASSERT_EQ(points.size(), c.expected.size());
    for (std::size_t i = 0; i < points.size(); ++i)
      for (std::size_t k = 0; k < 3; ++k) {
        const double want = c.expected[i][k];
        if (std::isnan(want))
          EXPECT_TRUE(std::isnan(points[i][k])) << i;
        else
          EXPECT_EQ(points[i][k], want) << i << " " << k;
      }
  }
}

TEST(OutputExtentHelpers, UnsetValuesLeaveTheExtentsAndSinglesRound) {
  double lo = 1e30, hi = -1e30;
  calc_minmax(-1e30, lo, hi);
  EXPECT_EQ(lo, 1e30);
  EXPECT_EQ(hi, -1e30);
  calc_minmax(-1e29, lo, hi);
  EXPECT_EQ(lo, -1e29);
  EXPECT_EQ(hi, -1e29);
  float flo = 1e30f, fhi = -1e30f;
  calc_minmax(0.1, flo, fhi);
  EXPECT_EQ(flo, 0.1f);
  EXPECT_EQ(fhi, 0.1f);
}

TEST(OutputElectrodeExchange, DipolesChangeRolesAndKeepFourElectrodes) {
  WorkingElectrodes e{
      {1, 10, 11, 12, 13}, {2, 20, 21, 22, 23}, {3, 30, 31, 32, 33}, {4, 40, 41, 42, 43}};
  const WorkingElectrodes before = e;
  swap_electrodes(e);
  EXPECT_EQ(e.C1, before.P1);
  EXPECT_EQ(e.C2, before.P2);
  EXPECT_EQ(e.P1, before.C1);
  EXPECT_EQ(e.P2, before.C2);
  // A pole-pole geometry gives what the old exchange gave.
  WorkingElectrodes poles{before.C1, before.C1, before.P1, before.P1};
  swap_electrodes(poles);
  EXPECT_EQ(poles, (WorkingElectrodes{before.P1, before.P1, before.C1, before.C1}));
}

TEST(OutputSortedElectrodes, LineDirectionDecidesTheGridPositionInModeOne) {
  struct Case {
    const char* label;
    std::array<double, 2> expected;  // x, y of the station 40 on line number 100
  };
  for (const Case c : {Case{"100E", {100, 40}}, Case{"100W", {100, 40}}, Case{"100N", {40, 100}},
                       Case{"100e", {40, 100}}}) {
    SCOPED_TRACE(c.label);
    OutputSelectionState state;
    OutputReadingRecord r;
    r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = c.label;
    r.TxLineNumber = r.Tx2LineNumber = r.RxLineNumber = r.Rx2LineNumber = 100;
    r.C1 = r.C2 = r.P1 = r.P2 = 40;
    state.output_readings = {r};
    state.output_reading_count = 1;
    build_sorted_electrode_list(state, 1);
    ASSERT_EQ(state.sorted_electrodes.count, 1);
    EXPECT_EQ(state.sorted_electrodes.rows[1][0], c.expected[0]);
    EXPECT_EQ(state.sorted_electrodes.rows[1][1], c.expected[1]);
  }
}

TEST(OutputOldNodeList, BlankSeparatedIdsAndEmptyWhenNothingOrEverythingIsChecked) {
  using Tree = processing::testing::FakeTree;
  struct Case {
    const char* name;
    std::vector<Tree::Node> nodes;
    const char* expected;
  };
  const Case cases[] = {
      {"all checked", {{12, 0, true}, {15, 1, true}}, ""},
      {"none checked", {{12, 0, false}, {15, 1, false}}, ""},
      {"one left out", {{12, 0, true}, {15, 1, true}, {16, 1, false}}, " 12, 15"},
      {"parent left out", {{12, 0, true}, {15, 1, false}, {16, 2, true}}, " 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string chnode = "stale";
    setup_selected_nodes_old(Tree(c.nodes), chnode);
    EXPECT_EQ(chnode, c.expected);
  }
}

}  // namespace
}  // namespace orvex::output
