// Chargeability of a reading in memory, resampling of its decay, and merging of
// frequency window sets.
#include "../support/decay_test_support.h"

#include "processing/decay/reading_chargeability.h"
#include "processing/window_sets/window_merge.h"
#include "util/runtime/program_preferences.h"

#include <cmath>

namespace orvex::processing::testing {
namespace {

class ReadingMxTest : public DecayTest {
 protected:
  db::ReadingWithTexts time_domain(const std::vector<float>& values) {
    db::ReadingWithTexts r;
    r.DataType = 1;
    r.NumSamples = static_cast<int32_t>(values.size());
    std::vector<float> centres, widths;
    for (size_t i = 0; i < values.size(); ++i) {
      centres.push_back(150.0f + 100.0f * static_cast<float>(i));
      widths.push_back(100.0f);
    }
    r.ReadingData = window_decay(centres, widths, values);
    current_window_set() = window_set("S", centres, widths, 100);
    return r;
  }
  db::ReadingWithTexts frequency(const std::vector<float>& phases, float amplitude) {
    db::ReadingWithTexts r;
    r.DataType = 2;
    r.NumSamples = 4;
    r.ReadingData.resize(4);
    for (int i = 2; i <= 4; ++i) {
      r.ReadingData.at(3, i) = r.ReadingData.at(5, i) = phases[size_t(i - 2)];
      r.ReadingData.at(4, i) = r.ReadingData.at(6, i) = amplitude;
    }
    current_window_set() = window_set("F", {0, 1, 3, 5}, {1, 1, 1, 1}, 1);
    return r;
  }
};

TEST_F(ReadingMxTest, TimeDomainIntervalAndTotal) {
  db::ReadingWithTexts r = time_domain({10, 20});
  current_window_set().MxStart = 150;
  current_window_set().MxEnd = 250;
  calculate_reading_mx(r);
  EXPECT_FLOAT_EQ(r.Mx, 15);
  EXPECT_FLOAT_EQ(r.TotalChargeability, 15);

  db::ReadingWithTexts null_first = time_domain({-9999, 20});
  current_window_set().MxStart = 100;
  current_window_set().MxEnd = 300;
  calculate_reading_mx(null_first);
  EXPECT_FLOAT_EQ(null_first.Mx, 20);

  // No interval: Mx keeps its value, the total is computed.
  db::ReadingWithTexts no_interval = time_domain({10, 20});
  no_interval.Mx = 42;
  current_window_set().MxStart = 300;
  current_window_set().MxEnd = 300;
  calculate_reading_mx(no_interval);
  EXPECT_EQ(no_interval.Mx, 42);
  EXPECT_FLOAT_EQ(no_interval.TotalChargeability, 15);

  // Without a valid window the total keeps its value here (the engine writes -999).
  db::ReadingWithTexts none = time_domain({-9999, -99999});
  none.TotalChargeability = 7;
  calculate_reading_mx(none);
  EXPECT_EQ(none.TotalChargeability, 7);

  // A current set of one window changes nothing.
  db::ReadingWithTexts one = time_domain({10});
  one.Mx = 1;
  calculate_reading_mx(one);
  EXPECT_EQ(one.Mx, 1);
}

TEST_F(ReadingMxTest, FrequencyDomainRules) {
  db::ReadingWithTexts r = frequency({10, 20, 30}, 1);
  calculate_reading_mx(r);
  EXPECT_FLOAT_EQ(r.Mx, 5);
  EXPECT_FLOAT_EQ(r.TotalChargeability, 5);  // the zero-frequency phase here
  EXPECT_FLOAT_EQ(r.ReadingData.at(3, 1), 5);
  EXPECT_FLOAT_EQ(r.ReadingData.at(5, 1), 5);

  util::program_preferences().AveragingMethod = 1;
  db::ReadingWithTexts polar = frequency({100, 100, 100}, 1);
  calculate_reading_mx(polar);
  EXPECT_NEAR(polar.Mx, 100, 1e-6);
  EXPECT_NEAR(polar.ReadingData.at(4, 1), 1, 1e-6);
  // A negative real part with a zero imaginary part: pi in milliradians.
  db::ReadingWithTexts flat = frequency({0, 0, 0}, -1);
  calculate_reading_mx(flat);
  EXPECT_NEAR(flat.Mx, 1000 * 3.14159265358979, 1e-3);

  db::ReadingWithTexts null_phase = frequency({10, -99999, 30}, 1);
  null_phase.Mx = 3;
  calculate_reading_mx(null_phase);
  EXPECT_EQ(null_phase.Mx, 3);
  EXPECT_EQ(null_phase.ReadingData.at(3, 1), 0);
}

TEST_F(ReadingMxTest, ResamplingOntoTheCurrentSet) {
  db::ReadingWithTexts r = time_domain({10, 20});  // 100-200 and 200-300 ms
  r.TimeWindows = 5;
  current_window_set() = window_set("T", {200, 275, 150}, {100, 10, 200}, 150);
  std::vector<float> values(3, 1);
  resample_decay_to_windows(r, 4, 3, values);
  // Within the decay; inside the last window; beginning before the decay: no value
  // here, where the engine starts at the decay's first window.
  EXPECT_EQ(values, (std::vector<float>{15, 20, -9999}));

  current_window_set().ID = 5;
  std::vector<float> own(3, 1);
  resample_decay_to_windows(r, 4, 3, own);
  EXPECT_EQ(own, (std::vector<float>{10, 20, -9999}));

  db::ReadingWithTexts series;
  series.SamplesPerSecond = 1000;
  series.NumSamples = 20;
  series.ReadingData.resize(20);
  for (int i = 1; i <= 20; ++i) series.ReadingData.at(1, i) = static_cast<float>(i);
  current_window_set() = window_set("U", {5, 19, 40}, {10, 4, 2}, 0);
  std::vector<float> means(3, 1);
  resample_decay_to_windows(series, 4, 3, means);
  EXPECT_EQ(means, (std::vector<float>{5.5f, 18.5f, -9999}));  // samples 1-10; 17-20; after the end
}

TEST_F(ReadingMxTest, MergedFrequencySets) {
  const int32_t a = store_set(window_set("A", {0, 1, 3, 5}, {1, 2, 3, 4}, 1));
  const int32_t b = store_set(window_set("B", {0, 4, 12, 20}, {5, 6, 7, 8}, 4));
  const int32_t c =
      store_set(window_set("C", {0, 0.125f, 0.375f, 0.625f}, {9, 10, 11, 12}, 0.125f));
  auto table = windows_table();
  int32_t first = 2, second = 3, third = 4;
  merge_time_windows(3, {a, b, c}, first, second, third, table);
  EXPECT_EQ(current_window_set().Windows,
            (std::vector<float>{0, 0.125f, 0.375f, 0.625f, 1, 3, 4, 5, 12, 20}));
  EXPECT_EQ(current_window_set().Widths, (std::vector<float>{1, 10, 11, 12, 2, 3, 6, 4, 7, 8}));
  EXPECT_EQ(current_window_set().NumWindows, 10);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 5);
  EXPECT_EQ(third, 7);

  // Near-equal values are merged once, also at either end and in the middle.
  const int32_t d = store_set(window_set("D", {0, 0.00005f, 3.00005f, 20.00005f}, {1, 1, 1, 1}, 1));
  first = 2, second = 3, third = 4;
  table = windows_table();
  merge_time_windows(3, {a, b, d}, first, second, third, table);
  EXPECT_EQ(current_window_set().Windows, (std::vector<float>{0, 1, 3, 4, 5, 12, 20}));
  EXPECT_EQ(first, 2);  // D's second centre lies on 0: position 1 is never taken
  // Two sets: the positions are not looked up.
  first = 2, second = 3, third = 4;
  current_window_set().ID = a;
  merge_time_windows(2, {a, b}, first, second, third, table);
  EXPECT_EQ(second, 3);
  // The merged list is no stored set: a reading of set A is not copied onto it window
  // by window (its windows 1 to 4 are not the merged windows 1 to 4).
  EXPECT_EQ(current_window_set().ID, 0);
  const TimeWindowSet merged_set = current_window_set();
  db::ReadingWithTexts on_a = time_domain({10, 20});
  on_a.TimeWindows = a;
  current_window_set() = merged_set;
  std::vector<float> merged(2, 1);
  resample_decay_to_windows(on_a, 4, 2, merged);
  EXPECT_NE(merged, (std::vector<float>{10, 20}));
  EXPECT_THROW(merge_time_windows(2, {a, 999}, first, second, third, table), std::runtime_error);
}

TEST_F(ReadingMxTest, AMergedSetIsNoReadingsOwnSet) {
  const int32_t a = store_set(window_set("A", {0, 1, 3, 5}, {1, 2, 3, 4}, 1));
  const int32_t b = store_set(window_set("B", {0, 4, 12, 20}, {5, 6, 7, 8}, 4));
  auto table = windows_table();
  current_window_set().ID = a;
  current_window_set().MxStart = 10;
  int32_t first = 2, second = 3, third = 4;
  merge_time_windows(2, {a, b}, first, second, third, table);
  // The merged windows are stored nowhere: no reading of set A lies on them one for one.
  EXPECT_EQ(current_window_set().ID, 0);
  EXPECT_EQ(current_window_set().MxStart, 10);

  db::ReadingWithTexts r;
  r.DataType = 2;
  r.TimeWindows = a;
  r.NumSamples = 4;
  r.ReadingData = window_decay({0, 1, 3, 5}, {1, 2, 3, 4}, {7, 8, 9, 10});
  std::vector<float> values(7, 1);
  resample_decay_to_windows(r, 4, 7, values);
  // Resampled by overlap, as a reading of any other set: the merged window 4 is not
  // A's window 4.
  db::ReadingWithTexts elsewhere = r;
  elsewhere.TimeWindows = a + 1000;
  std::vector<float> by_overlap(7, 1);
  resample_decay_to_windows(elsewhere, 4, 7, by_overlap);
  EXPECT_EQ(values, by_overlap);
  EXPECT_NE(values[3], 10);

  // Into a set of the caller's: the program's set stays as it was.
  TimeWindowSet local = current_window_set();
  current_window_set() = window_set("K", {1, 2}, {1, 1}, 1);
  current_window_set().ID = 77;
  merge_time_windows(2, {b, a}, first, second, third, table, local);
  EXPECT_EQ(current_window_set().ID, 77);
  EXPECT_EQ(current_window_set().NumWindows, 2);
  EXPECT_EQ(local.Windows, (std::vector<float>{0, 1, 3, 4, 5, 12, 20}));
}

}  // namespace
}  // namespace orvex::processing::testing
