// The profile along the current level, the diagonal through the current cell, the CSEM
// window profile and the multi-channel EM profile, through a recording graph.
#include "pseudosection_test_support.h"

#include "util/runtime/program_preferences.h"
#include "util/series_colours.h"

#include <gtest/gtest.h>

namespace orvex::display {
namespace {

using testing::PanelTest;
using testing::TestCell;

class ProfileGraphsTest : public PanelTest {
 protected:
  void cells(const std::vector<TestCell>& c, int32_t slot = 1, int32_t colour_index = 1) {
    layout({0, 100, 200, 300}, {10, 20, 30}, c, slot);
    panel_.colour = {0, colour_index, 1, 100};
    panel_.panel_plot_point = 1;
    panel_.panel_level = 1;
  }
  int32_t profile() {
    panel_.IPProfileValid = false;
    int32_t status = 9;
    panel_.draw_ip_profile(status);
    return status;
  }
  int32_t diagonal() {
    panel_.IPDiagonalProfileValid = false;
    int32_t status = 9;
    panel_.draw_diagonal_profile(status);
    return status;
  }
};

TEST_F(ProfileGraphsTest, LevelProfileScalesToItsValuesAndMarksTheCurrentPoint) {
  cells({{1, 1, 10}, {3, 1, 20}, {2, 2, 99}});
  panel_.panel_plot_point = 3;
  EXPECT_EQ(profile(), 0);
  EXPECT_DOUBLE_EQ(profile_.y_min, 9.5);
  EXPECT_DOUBLE_EQ(profile_.y_max, 20.5);
  EXPECT_DOUBLE_EQ(profile_.XAxisMin, -10);
  EXPECT_DOUBLE_EQ(profile_.XAxisMax, 310);
  EXPECT_EQ(profile_.YAxisType, 0);
  EXPECT_EQ(profile_.ChartType, 1);
  EXPECT_EQ(profile_.calls,
            (std::vector<std::string>{"ClearAll", "RegisterData", "DisplayChart",
                                      "DrawLine 200 9.5 200 20.5 16711680 2", "DrawGraphics"}));
  EXPECT_DOUBLE_EQ(profile_.data.at(0, 2), 200);
  EXPECT_DOUBLE_EQ(profile_.data.at(1, 2), 20);
  EXPECT_EQ(panel_.ip_profile_points, (std::vector<int32_t>{0, 1, 3}));
  EXPECT_TRUE(profile_.Enabled && panel_.IPProfileValid);

  // While valid it only repaints.
  profile_.calls.clear();
  int32_t status = 9;
  panel_.draw_ip_profile(status);
  EXPECT_EQ(profile_.calls, (std::vector<std::string>{"RefreshGraph 0"}));

  cells({{1, 1, 5}, {2, 1, 5}, {4, 1, 5}});
  profile();
  EXPECT_DOUBLE_EQ(profile_.y_min, 3.9) << "equal values widen by 1, then 5 %";
  EXPECT_DOUBLE_EQ(profile_.y_max, 6.1);

  util::program_preferences().DisplayLogRes = 1;
  cells({{1, 1, 10}, {2, 1, 50}});
  profile();
  EXPECT_EQ(profile_.YAxisType, 1);
  EXPECT_DOUBLE_EQ(profile_.y_min, 8);
}

TEST_F(ProfileGraphsTest, ALevelWithOnePointIsClearedAndNegativeSdIsAGap) {
  cells({{2, 1, 10}, {2, 2, 20}});
  profile_.Enabled = false;
  EXPECT_EQ(profile(), 0);
  EXPECT_EQ(profile_.calls, (std::vector<std::string>{"ClearAll"}));
  EXPECT_TRUE(profile_.Enabled && panel_.IPProfileValid);

  cells({{1, 1, -2}, {2, 1, 3}, {3, 1, 4}}, 0, 0);
  profile();
  EXPECT_DOUBLE_EQ(profile_.DataNull, -9999);
  EXPECT_DOUBLE_EQ(profile_.data.at(1, 1), -9999);
  EXPECT_DOUBLE_EQ(profile_.y_min, 3 - 0.05);
}

TEST_F(ProfileGraphsTest, DiagonalFollowsTheCurrentElectrodes) {
  // (1,1), (2,2) and (3,3) share C1/C2; (2,1) shares P1/P2 with (1,1).
  cells({{1, 1, 10, 1, 2, 5, 6},
         {2, 2, 20, 1, 2, 7, 8},
         {3, 3, -9999, 1, 2, 9, 9},
         {2, 1, 30, 3, 4, 5, 6}});
  EXPECT_EQ(diagonal(), 0);
  EXPECT_EQ(panel_.diagonal_point_count, 2) << "cells without a value do not match";
  EXPECT_DOUBLE_EQ(diagonal_.y_min, -1);
  EXPECT_DOUBLE_EQ(diagonal_.y_max, 21);
  EXPECT_DOUBLE_EQ(diagonal_.XAxisMin, 0);
  EXPECT_DOUBLE_EQ(diagonal_.XAxisMax, 100);
  EXPECT_EQ(panel_.diagonal_cells[2][0], 2);
  EXPECT_EQ(panel_.diagonal_cells[2][1], 2);
  EXPECT_EQ(diagonal_.count("DrawLine 0 -1 0 21"), 1);

  v().diagonal_highlight_mode = 1;
  diagonal();
  EXPECT_EQ(panel_.diagonal_point_count, 2);
  EXPECT_EQ(panel_.diagonal_cells[2][0], 2);
  EXPECT_EQ(panel_.diagonal_cells[2][1], 1);

  // A current cell that matches nothing else leaves the graph cleared.
  v().diagonal_highlight_mode = 0;
  panel_.panel_plot_point = 2;
  panel_.panel_level = 1;
  diagonal_.calls.clear();
  EXPECT_EQ(diagonal(), 0);
  EXPECT_EQ(panel_.diagonal_point_count, 0);
  EXPECT_EQ(diagonal_.calls, (std::vector<std::string>{"ClearAll"}));
  EXPECT_TRUE(panel_.IPDiagonalProfileValid);

  v().pseudosection_x_max = v().pseudosection_x_min;
  EXPECT_EQ(diagonal(), -1) << "no plot-point extent";
}

class CsemProfileTest : public ProfileGraphsTest {
 protected:
  // Readings at plot points 1 and 2 of level 1 with windows at 10, 20 (and 40) Hz.
  void csem() {
    cells({{1, 1, 1}, {2, 1, 1}});
    v().display_survey_type = 10;
    v().loaded_survey_type = 10;
    auto& r1 = v().display_readings[1];
    auto& r2 = v().display_readings[2];
    r1.NumSamples = 2;
    r1.ReadingData.resize(2);
    r2.NumSamples = 3;
    r2.ReadingData.resize(3);
    const float f[] = {10, 20, 40}, v[] = {1, 2, 3};
    for (int32_t w = 1; w <= 3; ++w) {
      if (w <= 2) r1.ReadingData.at(1, w) = f[w - 1], r1.ReadingData.at(4, w) = v[w - 1];
      r2.ReadingData.at(1, w) = f[w - 1];
      r2.ReadingData.at(4, w) = v[w - 1] * 2;
    }
  }
};

TEST_F(CsemProfileTest, WindowsArePlacedByFlippedFrequencyWithinTheAxis) {
  csem();
  EXPECT_EQ(profile(), 0);
  EXPECT_EQ(profile_.ChartType, 0);
  // Frequencies 10..40: flipped values 40 - F run 0..30, the axis -1..31.
  EXPECT_DOUBLE_EQ(profile_.y_min, -1);
  EXPECT_DOUBLE_EQ(profile_.y_max, 31);
  const auto& d = profile_.data;
  EXPECT_DOUBLE_EQ(d.at(1, 1), 30);
  EXPECT_DOUBLE_EQ(d.at(2, 1), 20);
  EXPECT_DOUBLE_EQ(d.at(3, 1), -9999) << "the first reading has no third window";
  EXPECT_DOUBLE_EQ(d.at(3, 2), 0);
  EXPECT_EQ(profile_.markers.at(3, 1), 0);
  EXPECT_EQ(profile_.markers.at(3, 2), 1);
  // Without a CSEM selector the colours span the window values 1..6.
  EXPECT_EQ(profile_.colours.at(1, 1), position_colour(0));
  EXPECT_EQ(profile_.colours.at(3, 2), position_colour(1));
  EXPECT_EQ(panel_.csem_profile_points, (std::vector<int32_t>{0, 1, 2}));
  for (int32_t w = 1; w <= 3; ++w)
    for (int32_t k = 1; k <= 2; ++k) {
      const double y = d.at(w, k);
      if (y != -9999) {
        EXPECT_TRUE(y >= profile_.y_min && y <= profile_.y_max) << w << " " << k;
      }
    }
}

class EmProfileTest : public ProfileGraphsTest {
 protected:
  // Plot points 0..100 in 10 steps; readings of `windows` windows; window w at plot
  // point i holds w x i.
  void em(int32_t points, int32_t readings, int32_t windows) {
    std::vector<double> p;
    for (int32_t i = 0; i < points; ++i) p.push_back(100.0 * i / std::max(1, points - 1));
    layout(p, {10}, {});
    v().display_readings.assign(static_cast<size_t>(readings) + 1, db::ReadingValues{});
    v().display_reading_count = readings;
    for (int32_t i = 1; i <= readings; ++i)
      v().display_readings[static_cast<size_t>(i)].NumSamples = windows;
    v().em_plot_point_values.assign(static_cast<size_t>(points) + 1, {});
    for (int32_t i = 1; i <= points; ++i) {
      auto& row = v().em_plot_point_values[static_cast<size_t>(i)];
      row.assign(static_cast<size_t>(windows) + 1, 0);
      for (int32_t w = 1; w <= windows; ++w)
        row[static_cast<size_t>(w)] = w * (i - 1) * 100.0 / (windows * (points - 1));
    }
    util::program_preferences().em_graph_log_y = 0;
  }
};

TEST_F(EmProfileTest, ChosenChannelsBecomeSeriesWithNiceAxes) {
  em(11, 11, 6);
  auto& p = util::program_preferences();
  p.decay_plot_first_channel = 3;
  p.decay_plot_last_channel = 5;
  panel_.display_em_profile();
  EXPECT_EQ(panel_.em_profile_window_count, 3);
  EXPECT_EQ(profile_.count("SetSeriesOptions"), 3);
  EXPECT_EQ(
      profile_.count("SetSeriesOptions 1 1 " + std::to_string(util::series_colour(1)) + " '' 0 1"),
      1);
  // Series 1 holds window 3: at plot point 11 that is 3 x 100 / 6 = 50.
  EXPECT_DOUBLE_EQ(profile_.data.at(1, 11), 50);
  EXPECT_DOUBLE_EQ(profile_.data.at(3, 11), 500.0 / 6);
  EXPECT_DOUBLE_EQ(profile_.data.at(0, 11), 100);
  EXPECT_DOUBLE_EQ(profile_.DataNull, -1e32);
  EXPECT_EQ(profile_.ChartType, 1);
  EXPECT_EQ(profile_.calls.back(), "RefreshGraph 0");
  EXPECT_FALSE(profile_.DisplayAxes);

  // Every window of the first reading, 0..100: y step 5, times 4; x step 10, times 2.
  p.decay_plot_first_channel = p.decay_plot_last_channel = 0;
  profile_.calls.clear();
  panel_.display_em_profile();
  EXPECT_EQ(profile_.count("SetSeriesOptions"), 6);
  EXPECT_DOUBLE_EQ(profile_.data.at(6, 11), 100);
  EXPECT_DOUBLE_EQ(profile_.y_min, 0);
  EXPECT_DOUBLE_EQ(profile_.y_max, 100);
  EXPECT_DOUBLE_EQ(profile_.YTickInterval, 20);
  EXPECT_DOUBLE_EQ(profile_.XAxisMin, 0);
  EXPECT_DOUBLE_EQ(profile_.XAxisMax, 100);
  EXPECT_DOUBLE_EQ(profile_.XTickInterval, 20);
}

TEST_F(EmProfileTest, EmptyOrFlatValuesAndFewReadingsStayWithinTheTables) {
  em(11, 11, 4);
  for (auto& row : v().em_plot_point_values) row.assign(row.size(), -1e32);
  panel_.display_em_profile();
  EXPECT_DOUBLE_EQ(profile_.YTickInterval, 1);
  EXPECT_DOUBLE_EQ(profile_.y_min, 0);
  EXPECT_DOUBLE_EQ(profile_.y_max, 0);

  // Fewer readings than plot points, and a first reading with more windows than the
  // column count: every window of reading 1 still has its column.
  em(11, 3, 2);
  v().display_readings[1].NumSamples = 5;
  for (auto& row : v().em_plot_point_values) row.resize(6, 7.0);
  auto& p = util::program_preferences();
  profile_.calls.clear();
  p.decay_plot_first_channel = 6;  // not before the last window: every window is shown
  panel_.display_em_profile();
  EXPECT_TRUE(shown().empty()) << (shown().empty() ? "" : shown()[0]);
  EXPECT_EQ(profile_.data.columns(), 6);
  EXPECT_DOUBLE_EQ(profile_.data.at(5, 4), 7.0);
  EXPECT_EQ(profile_.count("SetSeriesOptions"), 5);
}

}  // namespace
}  // namespace orvex::display
