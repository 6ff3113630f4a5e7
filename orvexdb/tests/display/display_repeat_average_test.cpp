// The average series of the repeat graph: means on the widest repeat's windows, the
// channel range, the merge of three frequency sets with its zero-frequency point, the
// amplitude/phase method, TEM channel averages, and the program's window set untouched.
#include "../support/repeat_editor_test_support.h"

#include "display/decay/decay_graph.h"
#include "display/repeats/repeat_series.h"

#include <cmath>

namespace orvex::display::testing {
namespace {

class RepeatAverageTest : public RepeatEditorTest {
 protected:
  void SetUp() override {
    RepeatEditorTest::SetUp();
    e().Check_average = true;
    // The program's own set, which no redraw may change.
    processing::TimeWindowSet& program = processing::current_window_set();
    program.ID = 99;
    program.NumWindows = 2;
    program.Windows = {1, 2};
    program.Widths = {1, 1};
  }
  void draw() {
    v().decay_graph_valid = false;
    display_repeat_graph();
  }
  void expect_program_set_kept() {
    const processing::TimeWindowSet& program = processing::current_window_set();
    EXPECT_EQ(program.ID, 99);
    EXPECT_EQ(program.NumWindows, 2);
    EXPECT_EQ(program.Windows, (std::vector<float>{1, 2}));
  }
  const RecordingGraph::Options& last_options() { return data_.options.back(); }
};

TEST_F(RepeatAverageTest, MeanOfTheUsedRepeatsPerWindow) {
  const int32_t set = store_windows({100, 200, 300, 400}, {100, 100, 100, 100});
  db::ReadingValues skipped = decay({50, 50, 50, 50}, set);
  skipped.UseReading = 0;
  cell({decay({2, 4, 6, 8}, set), decay({4, 6, 8, 10}, set), skipped});
  draw();
  ASSERT_EQ(data_.data.columns(), 6);  // two repeats and the average
  EXPECT_EQ(data_.ys(3), (std::vector<double>{3, 5, 7, 9}));
  EXPECT_EQ(data_.xs(3), (std::vector<double>{100, 200, 300, 400}));
  EXPECT_EQ(data_.data.at(4, 0), 1);
  EXPECT_EQ(data_.data.at(5, 0), 0);
  EXPECT_EQ(e().repeat_series_colours[3], 0);
  // Black, thick and not selectable.
  EXPECT_EQ(last_options().group, 3);
  EXPECT_EQ(last_options().colour, 0);
  EXPECT_EQ(last_options().selectable, 0);
  EXPECT_EQ(last_options().weight, 4);
  expect_program_set_kept();

  // A channel range: windows outside it average to nothing.
  prefs().decay_plot_first_channel = 2;
  prefs().decay_plot_last_channel = 3;
  draw();
  EXPECT_EQ(data_.ys(3), (std::vector<double>{5, 7}));
  EXPECT_EQ(data_.xs(3), (std::vector<double>{200, 300}));
  EXPECT_EQ(e().repeat_average_sums[1][0], 0);
  EXPECT_EQ(e().repeat_average_sums[4][0], 0);
  EXPECT_EQ(e().repeat_average_sums[2][0], 2);
}

TEST_F(RepeatAverageTest, OneUsedRepeatAveragesOnlyWithoutTheRepeats) {
  const int32_t set = store_windows({100, 200, 300, 400}, {100, 100, 100, 100});
  prefs().ip_graph_min_time = prefs().ip_graph_max_time = 0;
  prefs().auto_scale_repeat_graph = 0;
  cell({decay({2, 4, 6, 8}, set)});
  draw();
  EXPECT_EQ(data_.data.columns(), 2);
  for (const auto& o : data_.options) EXPECT_NE(o.weight, 4);

  e().Check_repeats = false;
  draw();
  ASSERT_EQ(data_.data.columns(), 2);
  EXPECT_EQ(data_.ys(1), (std::vector<double>{2, 4, 6, 8}));
  EXPECT_EQ(last_options().weight, 4);
  // The axes come from the average alone.
  EXPECT_EQ(data_.axes[GraphAxis::XMin], 0);
  EXPECT_EQ(data_.axes[GraphAxis::XMax], 400);
  EXPECT_EQ(data_.axes[GraphAxis::YMin], 0);
  EXPECT_EQ(data_.axes[GraphAxis::YMax], 8);

  // A time series is the widest: it has no window set, so no average.
  e().Check_repeats = true;
  db::ReadingValues series = repeat(100);
  series.SamplesPerSecond = 10;
  series.NumSamples = 20;
  series.ReadingData.resize(20);
  cell({decay({2, 4, 6, 8}, set), decay({1, 1, 1, 1}, set), series});
  data_ = RecordingGraph{};
  draw();
  EXPECT_EQ(data_.data.columns(), 6);
  for (const auto& o : data_.options) EXPECT_NE(o.weight, 4);
}

TEST_F(RepeatAverageTest, ThreeFrequencySetsAreMergedWithAZeroFrequencyPoint) {
  const int32_t a = store_windows({0, 1, 3, 5}, {1, 2, 3, 4});
  const int32_t b = store_windows({0, 4, 12, 20}, {5, 6, 7, 8});
  const int32_t c = store_windows({0, 0.125f, 0.375f, 0.625f}, {9, 10, 11, 12});
  cell({frequencies({0, 1, 3, 5}, {0, 10, 20, 30}, {100, 100, 100, 100}, a),
        frequencies({0, 4, 12, 20}, {0, 40, 50, 60}, {100, 100, 100, 100}, b),
        frequencies({0, 0.125f, 0.375f, 0.625f}, {0, 70, 80, 90}, {100, 100, 100, 100}, c)},
       1, 2);
  v().cr_plot_mode = kSpectral;
  draw();
  ASSERT_EQ(data_.data.columns(), 8);
  ASSERT_EQ(data_.data.rows(), 11);  // the ten merged frequencies
  auto point = [](double phase) {
    return std::pair<double, double>{100 * std::cos(phase / 1000), 100 * std::sin(phase / 1000)};
  };
  // Merged order 0, 0.125, 0.375, 0.625, 1, 3, 4, 5, 12, 20.
  const double phases[] = {0, 70, 80, 90, 10, 20, 40, 30, 50, 60};
  const std::vector<double> xs = data_.xs(4), ys = data_.ys(4);
  for (size_t k = 1; k < 10; ++k) {
    EXPECT_NEAR(xs[k], point(phases[k]).first, 1e-4) << k;
    EXPECT_NEAR(ys[k], point(phases[k]).second, 1e-4) << k;
  }
  // Fundamentals at positions 2 (0.125), 5 (1) and 7 (4).
  EXPECT_NEAR(xs[0], 2.666667 * xs[1] - 2 * xs[4] + 0.3333333 * xs[6], 1e-4);
  EXPECT_NEAR(ys[0], 2.666667 * ys[1] - 2 * ys[4] + 0.3333333 * ys[6], 1e-4);
  expect_program_set_kept();
}

TEST_F(RepeatAverageTest, AmplitudeAndPhaseAreAveragedApart) {
  const int32_t set = store_windows({0, 1, 3, 5}, {1, 1, 1, 1});
  cell({frequencies({0, 1, 3, 5}, {0, 10, 20, 30}, {50, 100, 100, 100}, set),
        frequencies({0, 1, 3, 5}, {0, 30, 40, 50}, {70, 200, 200, 200}, set)},
       1, 2);
  v().cr_plot_mode = kSpectral;
  prefs().AveragingMethod = 1;
  draw();
  ASSERT_EQ(data_.data.columns(), 6);
  EXPECT_NEAR(data_.xs(3)[1], 150 * std::cos(0.02), 1e-4);
  EXPECT_NEAR(data_.ys(3)[1], 150 * std::sin(0.02), 1e-4);
  EXPECT_NEAR(data_.xs(3)[0], 60, 1e-4);  // window 1: its amplitude at phase 0
  EXPECT_NEAR(data_.ys(3)[0], 0, 1e-4);

  prefs().AveragingMethod = 0;
  draw();
  EXPECT_NEAR(data_.xs(3)[1], (100 * std::cos(0.01) + 200 * std::cos(0.03)) / 2, 1e-4);
  EXPECT_NEAR(data_.ys(3)[1], (100 * std::sin(0.01) + 200 * std::sin(0.03)) / 2, 1e-4);
}

TEST_F(RepeatAverageTest, TemTakesTheStoredChannelAverages) {
  const int32_t set = store_windows({100, 200, 300, 400}, {100, 100, 100, 100});
  e().tem_channel_averages.assign(5, std::vector<double>(3, 0));
  for (size_t k = 0; k < 5; ++k) e().tem_channel_averages[k][1] = 10.0 * static_cast<double>(k);
  cell({decay({2, 4, 6, 8}, set), decay({4, 6, 8, 10}, set)}, 4);
  draw();
  ASSERT_EQ(data_.data.columns(), 6);
  EXPECT_EQ(data_.ys(3), (std::vector<double>{10, 20, 30, 40}));
  expect_program_set_kept();
}

}  // namespace
}  // namespace orvex::display::testing
