// The averaged TEM rows of one line: one gain stacked straight into its result, two gains
// blended by the taper, missing windows and rejected repeats, stacks on another window
// set resampled by the spline, the lowered centre setting, components and fractional
// gains.
#include "em_average_test_support.h"

#include "import/em_averaging/em_averaging.h"
#include "import/em_averaging/em_decay_merge.h"
#include "import/em_averaging/em_merge_windows.h"
#include "import/import_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace orvex::import::testing {
namespace {

class EmLineAverageTest : public EmAverageTest {
 protected:
  void choose_merge_set() {
    int32_t status = -1;
    select_em_merge_windows(status);
    ASSERT_EQ(status, 0) << em_average_state().max_tem_samples << " "
                         << ::testing::PrintToString(shown());
  }
  void average(int32_t mode, std::vector<double> points = {100}) {
    choose_merge_set();
    dimension_em_plot_point_values(static_cast<int32_t>(points.size()));
    average_em_data(mode, line_, "100N", "L1", points, 1, static_cast<int32_t>(points.size()),
                    readings_);
  }
};

double em_repeat_mean(const std::vector<std::vector<float>>& repeats, size_t i) {
  double sum = 0;
  for (const auto& r : repeats) sum += r[i];
  return sum / static_cast<double>(repeats.size());
}

TEST_F(EmLineAverageTest, OneGainOnTheMergeSetIsItsOwnResult) {
  add_set(1, 30, 0.1, 1.2);
  struct Case {
    int32_t repeats;
  };
  for (const Case c : {Case{3}, Case{1}, Case{2}}) {
    SCOPED_TRACE(c.repeats);
    db().Execute("DELETE FROM [Readings Data Table]");
    std::vector<std::vector<float>> used;
    for (int32_t k = 0; k < c.repeats; ++k) {
      used.push_back(decay_of(30, [k](int32_t i) { return 1000.0 / i + k * (i % 7 + 1); }));
      add_repeat(TemRepeat(used.back()));
    }
    // A rejected repeat counts nowhere.
    add_repeat(TemRepeat(decay_of(30, [](int32_t) { return 5e5; })).rejected());
    average(kEmRebuild);
    const std::vector<AveragedRow> rows = averaged_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].gain, 0.0f);
    EXPECT_EQ(rows[0].merged, 1);
    EXPECT_EQ(rows[0].set, 1);
    EXPECT_DOUBLE_EQ(rows[0].plot_point, 100);
    ASSERT_EQ(rows[0].values.size(), 30u);
    for (size_t i = 0; i < 30; ++i)
      EXPECT_FLOAT_EQ(rows[0].values[i], static_cast<float>(em_repeat_mean(used, i))) << i;
    double expected_sd = 0;
    if (c.repeats >= 2) {
      const double m = em_repeat_mean(used, 25);
      double q = 0;
      for (const auto& r : used) q += (r[25] - m) * (r[25] - m);
      expected_sd = std::sqrt(q / (c.repeats - 1)) / std::sqrt(static_cast<double>(c.repeats));
      EXPECT_GT(expected_sd, 0);
    }
    EXPECT_NEAR(rows[0].sd, expected_sd, 1e-6 * std::max(1.0, expected_sd));
    EXPECT_NEAR(em_row(1)[0], expected_sd, 1e-6 * std::max(1.0, expected_sd));
    EXPECT_FLOAT_EQ(static_cast<float>(em_row(1)[30]), rows[0].values[29]);
    EXPECT_TRUE(reading_ids("Merged = -1 OR Gain < 0").empty());
  }
  EXPECT_TRUE(shown().empty());
}

TEST_F(EmLineAverageTest, TwoGainsBlendAcrossTheTaper) {
  add_set(1, 30, 0.1, 1.2);
  const auto low = decay_of(30, [](int32_t i) { return 100.0 + i; });
  const auto high_a = decay_of(30, [](int32_t i) { return 200.0 + 2 * i; });
  const auto high_b = decay_of(30, [](int32_t i) { return 204.0 + 2 * i; });
  add_repeat(TemRepeat(high_a).at_gain(10));
  add_repeat(TemRepeat(low));
  add_repeat(TemRepeat(high_b).at_gain(10));
  struct Case {
    int32_t taper;
    std::vector<std::pair<int32_t, double>> weights;  // window, weight of the low gain
    int32_t first, last;                              // windows of the taper zone's ends
  };
  const std::vector<Case> cases = {
      {5, {{1, 1}, {10, 1}, {11, 0.756}, {15, 0.5}, {19, 0.244}, {20, 0}, {30, 0}}, 10, 20},
      {0, {{1, 1}, {14, 1}, {15, 0.5}, {16, 0}, {30, 0}}, 15, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taper);
    util::program_preferences().tem_merge_centre_window = 15;
    util::program_preferences().tem_merge_taper_width = c.taper;
    average(kEmRebuild);
    const std::vector<AveragedRow> rows = averaged_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].gain, 0.0f);
    EXPECT_EQ(rows[0].merged, 1);
    ASSERT_EQ(rows[0].values.size(), 30u);
    for (auto [window, w] : c.weights) {
      const auto i = static_cast<size_t>(window - 1);
      const double high = (static_cast<double>(high_a[i]) + high_b[i]) / 2;
      const double expected = w * low[i] + (1 - w) * high;
      EXPECT_NEAR(rows[0].values[i], expected, 1e-5 * expected) << window;
      EXPECT_NEAR(em_row(1)[i + 1], expected, 1e-5 * expected) << window;
    }
    const std::vector<float>& centre = centres(1);
    const std::vector<float>& width = widths(1);
    const TemMergeMarker& m = import_state().tem_merge_marker;
    EXPECT_DOUBLE_EQ(m.centre_time, centre[14]);
    EXPECT_DOUBLE_EQ(m.taper_start, centre[c.first - 1] - width[c.first - 1] / 2.0);
    EXPECT_DOUBLE_EQ(m.taper_end, centre[c.last - 1] + width[c.last - 1] / 2.0);
    // The merged row carries the standard error of the last stack read: the high gain's.
    const double sd = std::fabs(high_a[25] - high_b[25]) / 2;
    EXPECT_NEAR(rows[0].sd, sd, 1e-5);
    EXPECT_NEAR(em_row(1)[0], rows[0].sd, 1e-9);
    EXPECT_TRUE(reading_ids("Gain < 0 OR Merged = -1").empty());
  }
}

TEST_F(EmLineAverageTest, MissingWindowsTakeTheOtherGain) {
  add_set(1, 30, 0.1, 1.2);
  std::vector<float> low = decay_of(30, [](int32_t i) { return 50.0 + i; });
  std::vector<float> high = decay_of(30, [](int32_t i) { return 80.0 + i; });
  low[4] = -1e32f;    // window 5: the high gain's alone
  high[24] = -1e32f;  // window 25: the low gain's alone
  low[6] = high[6] = -1e32f;
  add_repeat(TemRepeat(low));
  add_repeat(TemRepeat(high).at_gain(10));
  average(kEmRebuild);
  const std::vector<AveragedRow> rows = averaged_rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FLOAT_EQ(rows[0].values[4], high[4]);
  EXPECT_FLOAT_EQ(rows[0].values[24], low[24]);
  EXPECT_FLOAT_EQ(rows[0].values[6], -1e32f);
  EXPECT_EQ(em_row(1)[7], kMissingDecay);
}

TEST_F(EmLineAverageTest, RejectedRepeatsLeaveNoAveragedRow) {
  add_set(1, 30, 0.1, 1.2);
  const int32_t a = add_repeat(TemRepeat(decay_of(30, [](int32_t i) { return 10.0 * i; })));
  const int32_t b =
      add_repeat(TemRepeat(decay_of(30, [](int32_t i) { return 9.0 * i; })).at_gain(10));
  average(kEmRebuild);
  ASSERT_EQ(averaged_rows().size(), 1u);
  db().Execute("UPDATE [Readings Data Table] SET UseIP = 0 WHERE ReadingID IN (?, ?)",
               {Value(a), Value(b)});
  average(kEmRebuild);
  EXPECT_TRUE(averaged_rows().empty());
  EXPECT_EQ(reading_ids("Gain > 0"), (std::vector<int32_t>{a, b}));
  EXPECT_TRUE(shown().empty());
}

// A not-a-knot cubic spline through the points, from the second derivatives; beyond the
// ends it holds the end values.
class NotAKnotSpline {
 public:
  NotAKnotSpline(std::vector<double> x, std::vector<double> y)
      : x_(std::move(x)), y_(std::move(y)) {
    const size_t n = x_.size();
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
    std::vector<double> h(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) h[i] = x_[i + 1] - x_[i];
    // Third derivative continuous across the second and the last but one point.
    a[0][0] = h[1], a[0][1] = -(h[0] + h[1]), a[0][2] = h[0];
    a[n - 1][n - 3] = h[n - 2], a[n - 1][n - 2] = -(h[n - 3] + h[n - 2]),
                 a[n - 1][n - 1] = h[n - 3];
    for (size_t i = 1; i + 1 < n; ++i) {
      a[i][i - 1] = h[i - 1];
      a[i][i] = 2 * (h[i - 1] + h[i]);
      a[i][i + 1] = h[i];
      a[i][n] = 6 * ((y_[i + 1] - y_[i]) / h[i] - (y_[i] - y_[i - 1]) / h[i - 1]);
    }
    for (size_t col = 0; col < n; ++col) {
      size_t pivot = col;
      for (size_t r = col + 1; r < n; ++r)
        if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
      std::swap(a[col], a[pivot]);
      for (size_t r = 0; r < n; ++r) {
        if (r == col) continue;
        const double f = a[r][col] / a[col][col];
        for (size_t k = col; k <= n; ++k) a[r][k] -= f * a[col][k];
      }
    }
    m_.resize(n);
    for (size_t i = 0; i < n; ++i) m_[i] = a[i][n] / a[i][i];
  }
  double operator()(double t) const {
    if (t <= x_.front()) return y_.front();
    if (t >= x_.back()) return y_.back();
    size_t i = 0;
    while (t > x_[i + 1]) ++i;
    const double h = x_[i + 1] - x_[i], l = x_[i + 1] - t, r = t - x_[i];
    return m_[i] * l * l * l / (6 * h) + m_[i + 1] * r * r * r / (6 * h) +
           (y_[i] / h - m_[i] * h / 6) * l + (y_[i + 1] / h - m_[i + 1] * h / 6) * r;
  }

 private:
  std::vector<double> x_, y_, m_;
};

TEST_F(EmLineAverageTest, OtherWindowSetsFollowTheSpline) {
  add_set(1, 30, 0.05, 1.3);  // the merge set: 30 windows
  add_set(2, 20, 0.3, 1.3);
  add_repeat(TemRepeat(decay_of(30, [](int32_t i) { return 1.0 * i; })).at_point(200));
  const std::vector<float>& times = centres(2);
  const auto value = [&](size_t j) { return 50.0 * std::pow(times[j], -1.5); };
  std::vector<float> a, b;
  for (size_t j = 0; j < 20; ++j) {
    a.push_back(static_cast<float>(0.9 * value(j)));
    b.push_back(static_cast<float>(1.1 * value(j)));
  }
  add_repeat(TemRepeat(a).on_set(2));
  add_repeat(TemRepeat(b).on_set(2));
  // At 300 the gain has a single usable window: nothing to merge.
  std::vector<float> lone(20, -1e32f);
  lone[3] = 12;
  add_repeat(TemRepeat(lone).on_set(2).at_point(300));
  average(kEmRebuild, {100, 300});

  std::vector<double> x, y;
  for (size_t j = 0; j < 20; ++j) {
    x.push_back(times[j]);
    const auto mean = static_cast<float>((static_cast<double>(a[j]) + b[j]) / 2);
    y.push_back(signed_log(mean));
  }
  const NotAKnotSpline spline(x, y);
  const std::vector<AveragedRow> rows = averaged_rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_DOUBLE_EQ(rows[0].plot_point, 100);
  EXPECT_EQ(rows[0].set, 1);
  ASSERT_EQ(rows[0].values.size(), 30u);
  int32_t inside = 0, outside = 0;
  for (size_t i = 0; i < 30; ++i) {
    const double c = centres(1)[i], w = widths(1)[i];
    SCOPED_TRACE(i + 1);
    EXPECT_FLOAT_EQ(rows[0].times[i], centres(1)[i]);
    if (c + w < x.front() || c - w > x.back()) {
      EXPECT_FLOAT_EQ(rows[0].values[i], -1e32f);
      ++outside;
      continue;
    }
    const double expected = inverse_signed_log(spline(c));
    EXPECT_NEAR(rows[0].values[i], expected, 1e-5 * std::fabs(expected));
    ++inside;
  }
  // Both kinds of window are met: the case tests what it claims.
  EXPECT_GT(inside, 15);
  EXPECT_GE(outside, 4);
  EXPECT_TRUE(reading_ids("Gain < 0").empty());
  EXPECT_TRUE(shown().empty());
}

TEST_F(EmLineAverageTest, CentreBeyondTheMergeSetIsLoweredForGood) {
  add_set(1, 30, 0.1, 1.2);
  add_repeat(TemRepeat(decay_of(30, [](int32_t i) { return 10.0 + i; })));
  add_repeat(TemRepeat(decay_of(30, [](int32_t i) { return 20.0 + i; })).at_gain(2));
  util::program_preferences().tem_merge_centre_window = 40;
  average(kEmRebuild);
  EXPECT_EQ(util::program_preferences().tem_merge_centre_window, 15);
  EXPECT_TRUE(shown().empty()) << ::testing::PrintToString(shown());
  EXPECT_DOUBLE_EQ(import_state().tem_merge_marker.centre_time, centres(1)[14]);
  average(kEmRebuild);
  EXPECT_EQ(util::program_preferences().tem_merge_centre_window, 15);
  const std::vector<AveragedRow> rows = averaged_rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FLOAT_EQ(rows[0].values[14], 0.5f * (25 + 35));
}

TEST_F(EmLineAverageTest, EachComponentKeepsItsOwnRows) {
  add_set(1, 30, 0.1, 1.2);
  for (const char* component : {"Z", "X", "Y"})
    for (float gain : {1.0f, 10.0f})
      add_repeat(TemRepeat(decay_of(30, [&](int32_t i) { return component[0] * 1.0 + gain * i; }))
                     .at_gain(gain)
                     .in_component(component));
  average(kEmRebuild);
  std::vector<AveragedRow> rows = averaged_rows();
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<std::string> expected = {"X", "Y", "Z"};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(rows[k].component, expected[k]);
    EXPECT_EQ(rows[k].merged, 1);
    EXPECT_FLOAT_EQ(rows[k].values[0], static_cast<float>(expected[k][0] + 1.0));
  }
  const std::vector<int32_t> first = reading_ids();
  average(kEmFillGaps);
  EXPECT_EQ(reading_ids(), first);
  average(kEmRebuild);
  EXPECT_EQ(averaged_rows().size(), 3u);
  EXPECT_TRUE(reading_ids("Gain < 0").empty());
}

TEST_F(EmLineAverageTest, FractionalGainsAreFoundByTheirValue) {
  add_set(1, 30, 0.1, 1.2);
  struct Case {
    std::vector<float> gains;
  };
  for (const Case& c : {Case{{0.3f}}, Case{{0.3f, 3.0f}}, Case{{0.7f, 0.3f}}}) {
    SCOPED_TRACE(c.gains.size());
    db().Execute("DELETE FROM [Readings Data Table]");
    for (float gain : c.gains)
      for (int k = 0; k < 2; ++k)
        add_repeat(
            TemRepeat(decay_of(30, [&](int32_t i) { return gain * 100 + i + k; })).at_gain(gain));
    average(kEmRebuild);
    const std::vector<AveragedRow> rows = averaged_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].merged, 1);
    // The lowest gain before the taper.
    EXPECT_FLOAT_EQ(rows[0].values[0], 0.3f * 100 + 1 + 0.5f);
    EXPECT_TRUE(reading_ids("Gain < 0").empty());
  }
}

TEST_F(EmLineAverageTest, OnePlotPointIsAveragedAgainAlone) {
  add_set(1, 30, 0.1, 1.2);
  add_repeat(TemRepeat(decay_of(30, [](int32_t i) { return 100.0 + i; })));
  const int32_t edited =
      add_repeat(TemRepeat(decay_of(30, [](int32_t i) { return 200.0 + i; })).at_point(150));
  average(kEmRebuild, {100, 150});
  std::vector<AveragedRow> rows = averaged_rows();
  ASSERT_EQ(rows.size(), 2u);
  const int32_t kept = rows[0].reading_id;
  // The reading editor changes a repeat and averages its plot point alone.
  db().Execute("UPDATE [Readings Data Table] SET ReadingData = ? WHERE ReadingID = ?",
               {Value(db::encode_decay([] {
                  db::DecayMatrix d;
                  d.resize(30);
                  for (int32_t i = 1; i <= 30; ++i)
                    for (int v = 4; v <= 6; ++v) d.at(v, i) = 300.0f + i;
                  return d;
                }())),
                Value(edited)});
  choose_merge_set();
  const std::vector<double> points = {100, 150};
  average_em_data(kEmRebuild, line_, "100N", "L1", points, 2, 2, readings_);
  rows = averaged_rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].reading_id, kept);
  EXPECT_FLOAT_EQ(rows[0].values[0], 101);
  EXPECT_FLOAT_EQ(rows[1].values[0], 301);
  EXPECT_FLOAT_EQ(static_cast<float>(em_row(2)[1]), 301);
}

TEST_F(EmLineAverageTest, PointsOfOneDecimalTextShareTheirRow) {
  add_set(1, 30, 0.1, 1.2);
  add_repeat(TemRepeat(decay_of(30, [](int32_t i) { return 10.0 * i; })).at_point(100.01));
  average(kEmRebuild, {100.01, 100.04});
  const std::vector<AveragedRow> rows = averaged_rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_DOUBLE_EQ(rows[0].plot_point, 100.01);
  // The second point finds the first one's row and only loads it.
  EXPECT_FLOAT_EQ(static_cast<float>(em_row(2)[3]), 30);
  EXPECT_EQ(em_row(2)[0], em_row(1)[0]);
}

TEST_F(EmLineAverageTest, WithoutAChosenMergeSetNothingIsWritten) {
  add_set(1, 30, 0.1, 1.2);
  add_repeat(TemRepeat(decay_of(30, [](int32_t i) { return 10.0 * i; })));
  const std::vector<double> points = {100};
  average_em_data(kEmRebuild, line_, "100N", "L1", points, 1, 1, readings_);
  EXPECT_TRUE(averaged_rows().empty());
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].rfind("An error occurred while calculating the averaged data: ", 0), 0u);
}

}  // namespace
}  // namespace orvex::import::testing
