// The display grid built from the loaded readings: cell ranges, the current point, the
// navigation orders, TEM cells, the value ranges and the failure path.
#include "../support/node_display_test_support.h"

#include "display/readings/display_grid.h"
#include "display/readings/display_load.h"
#include "view/cell_tables.h"

#include <cmath>
#include <vector>

namespace orvex::display::testing {
namespace {

class DisplayGridTest : public NodeDisplayTest {
 protected:
  // Readings of line 100N at (plot point, pseudodepth), then the line shown.
  void show_readings(const std::vector<std::pair<double, double>>& cells, int32_t type = 1) {
    for (const auto& [point, depth] : cells)
      display_reading(lines_[0], {{"PlotPoint", Value(point)},
                                  {"PseudoDepth", Value(depth)},
                                  {"SurveyType", Value(type)},
                                  {"Gain", Value(1.0)},
                                  {"ApparentResistivity", Value(100.0)},
                                  {"UseRes", Value(-1)}});
    show(3);
  }
  std::pair<int32_t, int32_t> range(int32_t level, int32_t point) {
    return {v().cell_reading_range(level, point, 1), v().cell_reading_range(level, point, 2)};
  }
  static void expect_positions_match(const view::CellOrder& order, const char* name) {
    for (int32_t k = 1; k <= order.count; ++k)
      EXPECT_EQ(order.positions[static_cast<size_t>(order.first_readings[static_cast<size_t>(k)])],
                k)
          << name << " entry " << k;
  }
};

TEST_F(DisplayGridTest, CellsHoldContiguousRangesAndTheFirstCellIsCurrent) {
  // Sorted by pseudodepth, then plot point: (10,20)x2 first, then (20,20), then (10,30).
  show_readings({{20, 20}, {10, 30}, {10, 20}, {10, 20}});
  ASSERT_EQ(v().display_reading_count, 4);
  ASSERT_EQ(v().plot_point_count, 2);
  ASSERT_EQ(v().level_count, 2);
  EXPECT_EQ(range(1, 1), std::make_pair(1, 2));
  EXPECT_EQ(range(1, 2), std::make_pair(3, 3));
  EXPECT_EQ(range(2, 1), std::make_pair(4, 4));
  EXPECT_EQ(range(2, 2), std::make_pair(-1, -1));
  EXPECT_EQ(v().current_plot_point, 1);
  EXPECT_EQ(v().current_level, 1);
  EXPECT_FLOAT_EQ(v().cell_values(1, 1, 21), 2) << "one average for the two repeats";
  EXPECT_FLOAT_EQ(v().cell_values(2, 2, 1), -9999);
  EXPECT_EQ(v().value_ranges[1].min, 100);
  EXPECT_FALSE(s().display_updating);
  EXPECT_FALSE(v().decay_graph_valid);
}

TEST_F(DisplayGridTest, EveryOrderHoldsEachCellOnceAndPointsBackToIt) {
  struct Case {
    const char* what;
    int32_t survey_type;
    std::vector<std::pair<double, double>> cells;
    int32_t cells_expected;
    bool diagonals_are_levels;
  } cases[] = {
      {"dipole-dipole", 1, {{10, 20}, {30, 20}, {20, 30}, {10, 40}}, 4, false},
      {"cells a hundredth apart stay two", 1, {{10.0, 20}, {10.01, 20}}, 2, false},
      {"gradient array", 3, {{10, 20}, {30, 20}, {20, 30}}, 3, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    db().Execute("DELETE FROM [Readings Data Table]");
    show_readings(k.cells, k.survey_type);
    for (const view::CellOrder* order :
         {&v().point_order, &v().level_order, &v().difference_order, &v().sum_order})
      EXPECT_EQ(order->count, k.cells_expected);
    expect_positions_match(v().point_order, "point");
    expect_positions_match(v().level_order, "level");
    expect_positions_match(v().difference_order, "difference");
    expect_positions_match(v().sum_order, "sum");
    for (int32_t e = 1; e <= v().level_order.count; ++e) {
      const auto& level_keys = v().level_order.keys[static_cast<size_t>(e)];
      EXPECT_GE(level_keys[1], v().level_order.keys[static_cast<size_t>(std::max(1, e - 1))][1]);
      if (k.diagonals_are_levels) {
        EXPECT_EQ(v().difference_order.first_readings[static_cast<size_t>(e)],
                  v().level_order.first_readings[static_cast<size_t>(e)]);
        EXPECT_EQ(v().sum_order.keys[static_cast<size_t>(e)], level_keys);
      }
    }
  }
  // The diagonal keys of the last (gradient) case are levels; of the first, differences.
  EXPECT_DOUBLE_EQ(v().difference_order.keys[1][1], 20);
}

TEST_F(DisplayGridTest, DiagonalOrdersSortByPointMinusAndPlusDepth) {
  show_readings({{10, 20}, {50, 20}, {40, 30}});
  // Differences: -10, 30, 10; sums 30, 70, 70 (ties by depth).
  const view::CellOrder& d = v().difference_order;
  ASSERT_EQ(d.count, 3);
  EXPECT_DOUBLE_EQ(d.keys[1][1], -10);
  EXPECT_DOUBLE_EQ(d.keys[2][1], 10);
  EXPECT_DOUBLE_EQ(d.keys[3][1], 30);
  const view::CellOrder& sum = v().sum_order;
  EXPECT_DOUBLE_EQ(sum.keys[2][1], 70);
  EXPECT_DOUBLE_EQ(sum.keys[2][2], 20);
  EXPECT_DOUBLE_EQ(sum.keys[3][2], 30);
}

// The TEM averaging is installed by the program at start-up: a TEM display without it
// says so rather than showing readings that were never averaged.
TEST_F(DisplayGridTest, ATemDisplayWithoutTheAveragingIsReportedNotSkipped) {
  node_display_state().services.update_em_averages = nullptr;
  show_readings({{10, 1}, {20, 1}}, 4);
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown().back(),
            "An error occurred while loading the data: The TEM averaging is not installed");
}

TEST_F(DisplayGridTest, TemCellsTakeTheMergedReadingsValue) {
  v().em_plot_point_values = {{}, {12.5}, {-1e32}};
  show_readings({{10, 1}, {20, 1}}, 4);
  ASSERT_EQ(v().display_reading_count, 2);
  EXPECT_FLOAT_EQ(v().cell_values(1, 1, 0), 12.5f);
  for (int32_t k = 1; k <= 12; ++k) EXPECT_FLOAT_EQ(v().cell_values(1, 1, k), -9999);
  EXPECT_EQ(v().difference_order.keys[1], v().level_order.keys[1]);
}

// A grid of levels x points with the tables sized, as a load leaves it.
void size_grid(view::ViewState& st, int32_t levels, int32_t points, int32_t windows) {
  st.level_count = levels;
  st.plot_point_count = points;
  st.max_window_count = windows;
  st.cell_reading_range.resize(levels, points, 2, 7);
  st.cell_values.resize(levels, points, 36, 5.0f);
  st.csem_cell_count.assign(static_cast<size_t>((levels + 1) * (points + 1)), 0);
  st.csem_cell_values.resize(levels, points, 4, 5.0f);
  st.window_cell_counts.resize(levels, points, windows, 0);
  st.window_cell_values.resize(levels, points, windows, 5.0f);
}

TEST_F(DisplayGridTest, WithoutAxesNothingChangesAndWithoutReadingsEveryCellIsEmpty) {
  size_grid(v(), 2, 2, 0);
  v().current_plot_point = v().current_level = 2;
  v().decay_graph_valid = s().crossplot_current = true;
  v().plot_point_count = 0;
  generate_display_data();
  EXPECT_EQ(v().current_plot_point, 2);
  EXPECT_TRUE(v().decay_graph_valid);
  EXPECT_TRUE(s().crossplot_current);
  EXPECT_EQ(v().cell_reading_range(1, 1, 1), 7);

  v().plot_point_count = 2;
  v().display_reading_count = 0;
  generate_display_data();
  for (int32_t l = 1; l <= 2; ++l)
    for (int32_t p = 1; p <= 2; ++p) {
      EXPECT_EQ(range(l, p), std::make_pair(-1, -1));
      EXPECT_FLOAT_EQ(v().cell_values(l, p, 3), -9999);
    }
  EXPECT_EQ(v().current_plot_point, -1);
  EXPECT_EQ(v().current_level, -1);
  EXPECT_FALSE(s().crossplot_current);
  for (const view::ValueRange& r : v().value_ranges) {
    EXPECT_EQ(r.min, 1e32f);
    EXPECT_EQ(r.max, -1e32f);
  }
  EXPECT_TRUE(shown().empty());
}

TEST_F(DisplayGridTest, AFailureIsShownAndTheUpdatingMarkGoesBack) {
  size_grid(v(), 1, 1, 0);
  v().display_readings.assign(2, db::ReadingValues{});
  v().reading_cell = {{0, 0, 0}, {0, 1, 1}};
  v().display_reading_count = 1;
  // No display recordset is open on a row, so the cell's survey type cannot be read.
  db::reset_current_reading_dataset();
  generate_display_data();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].rfind("An error occured while generating data: ", 0), 0u) << shown()[0];
  EXPECT_FALSE(s().display_updating);

  // An outer update keeps its mark through the failure.
  s().display_updating = true;
  generate_display_data();
  EXPECT_EQ(shown().size(), 2u);
  EXPECT_TRUE(s().display_updating);
}

TEST_F(DisplayGridTest, RangesCountOnlyRealValues) {
  size_grid(v(), 1, 3, 13);
  v().cell_values(1, 1, 1) = -9999;
  v().cell_values(1, 2, 1) = -99999;
  v().cell_values(1, 3, 1) = -9998;
  v().cell_values(1, 1, 2) = 3;
  v().csem_cell_values(1, 1, 2) = -4;
  v().csem_cell_values(1, 2, 2) = 0;
  v().window_cell_values(1, 1, 12) = 8;
  v().window_cell_values(1, 1, 13) = 9;
  v().current_window_count = 13;

  struct Case {
    int32_t loaded_type;
    bool csem_ranges;
  } cases[] = {{1, false}, {10, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.loaded_type);
    v().loaded_survey_type = k.loaded_type;
    v().csem_value_ranges = {};
    v().window_value_ranges = {};
    update_data_ranges();
    EXPECT_EQ(v().value_ranges[1].min, -9998);
    EXPECT_EQ(v().value_ranges[1].max, -9998);
    EXPECT_EQ(v().value_ranges[2].min, 3);
    EXPECT_EQ(v().value_ranges[0].min, 5);
    if (k.csem_ranges) {
      EXPECT_EQ(v().csem_value_ranges[2].min, 5) << "only values above 0 count";
      EXPECT_EQ(v().csem_value_ranges[2].max, 5);
      EXPECT_EQ(v().window_value_ranges[12].max, 8);
      EXPECT_EQ(v().window_value_ranges[1].min, 5);
    } else {
      EXPECT_EQ(v().csem_value_ranges[2].max, 0) << "left alone";
      EXPECT_EQ(v().window_value_ranges[12].max, 0);
    }
  }
}

// 0 and -0 are equal, so the end of a range is the zero met first walking plot point by
// plot point, each from the first level, as before the walk followed the table's layout.
TEST_F(DisplayGridTest, ARangeEndingAtZeroKeepsTheZeroMetFirstByPlotPoint) {
  struct Cell {
    int32_t level, point;
    float value;
  };
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    float min, max;
  } cases[] = {
      {"minus zero at the first point's second level, zero at the second point's first",
       {{2, 1, -0.0f}, {1, 2, 0.0f}},
       -0.0f,
       -0.0f},
      {"zero first by point, minus zero first by level",
       {{2, 1, 0.0f}, {1, 2, -0.0f}, {2, 2, 5.0f}},
       0.0f,
       5.0f},
      {"minus zero the largest", {{1, 1, -3.0f}, {2, 1, -0.0f}, {1, 2, 0.0f}}, -3.0f, -0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_grid(v(), 2, 2, 0);
    for (int32_t l = 1; l <= 2; ++l)
      for (int32_t p = 1; p <= 2; ++p) v().cell_values(l, p, 4) = -9999;
    for (const Cell& cell : c.cells) v().cell_values(cell.level, cell.point, 4) = cell.value;
    v().loaded_survey_type = 1;
    update_data_ranges();
    EXPECT_EQ(v().value_ranges[4].min, c.min);
    EXPECT_EQ(std::signbit(v().value_ranges[4].min), std::signbit(c.min));
    EXPECT_EQ(v().value_ranges[4].max, c.max);
    EXPECT_EQ(std::signbit(v().value_ranges[4].max), std::signbit(c.max));
    EXPECT_EQ(v().value_ranges[3].min, 5) << "a range away from zero";
  }
}

}  // namespace
}  // namespace orvex::display::testing
