#include "util/math/angles.h"
#include "util/math/axis_steps.h"
#include "util/series_colours.h"
#include "util/math/small_math.h"
#include "util/math/sorted_search.h"
#include "util/math/table_interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

using namespace orvex::util;

TEST(UtilAxisSteps, NiceTickSteps) {
  struct Case {
    float min, max;
    int32_t n;
    float step, low, high;
  };
  const std::vector<Case> cases = {
      {0, 7, 5, 1.5f, 0, 7.5f},
      {0, 0.37f, 5, 0.08f, 0, 0.4f},
      {-3.2f, 47, 10, 6, -6, 48},
      {0, 10, 10, 1, 0, 10},  // a ratio equal to N is accepted
      {100, 1250, 4, 300, 0, 1500},
      {-0.004f, -0.001f, 3, 0.001f, -0.004f, -0.001f},
      {1e6f, 3.5e6f, 5, 5e5f, 1e6f, 3.5e6f},
      {1e6f, 3.5e6f, 4, 8e5f, 8e5f, 4e6f},
  };
  for (const Case& c : cases) {
    float step = -1, low = -1, high = -1;
    nice_tick_step(c.min, c.max, c.n, step, low, high);
    EXPECT_NEAR(step, c.step, std::fabs(c.step) * 1e-5) << c.min << " " << c.max;
    EXPECT_NEAR(low, c.low, std::fabs(c.step) * 1e-4) << c.min << " " << c.max;
    EXPECT_NEAR(high, c.high, std::fabs(c.step) * 1e-4) << c.min << " " << c.max;
    EXPECT_LE(low, c.min);
    EXPECT_GE(high, c.max);
  }
}

TEST(UtilAxisSteps, EmptyRangeAndImpossibleStepCount) {
  float step = -1, low = -7, high = -7;
  nice_tick_step(5, 5, 10, step, low, high);
  EXPECT_EQ(step, 1.0f);
  EXPECT_EQ(low, -7.0f);
  EXPECT_EQ(high, -7.0f);
  EXPECT_THROW(nice_tick_step(0, 1, 0, step, low, high), std::overflow_error);
  EXPECT_THROW(nice_tick_step(0, 1, -3, step, low, high), std::overflow_error);
}

TEST(UtilTableInterpolation, RowsBetweenRowsAndOutside) {
  const std::vector<double> x = {0, 10, 20, 40};
  const std::vector<double> a = {0, 100, 200, 400};
  const std::vector<double> b = {1, 2, 3, 4};
  const std::vector<double> c = {-5, -5, 5, 5};
  struct Case {
    double x;
    int32_t status;
    std::array<double, 3> values;
  };
  const std::vector<Case> cases = {
      {40, 0, {400, 4, 5}},
      {0, 0, {0, 1, -5}},
      {39.995, 0, {400, 4, 5}},           // within 0.01 of the last row probed: that row
      {20.005, 0, {200.05, 3.00025, 5}},  // near a row the search did not end on
      {15, 0, {150, 2.5, 0}},
      {5, 0, {50, 1.5, -5}},
      {30, 0, {300, 3.5, 5}},
      {-0.1, -1, {9, 9, 9}},
      {40.1, -1, {9, 9, 9}},
  };
  for (const Case& k : cases) {
    std::array<double, 3> out = {9, 9, 9};
    EXPECT_EQ(interpolate_table(x, a, b, c, k.x, out), k.status) << k.x;
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(out[std::size_t(i)], k.values[std::size_t(i)], 1e-9) << k.x;
  }
  std::array<double, 3> out = {9, 9, 9};
  EXPECT_EQ(interpolate_table({}, {}, {}, {}, 0, out), -1);
}

TEST(UtilTableInterpolation, EqualXRowsGiveFiniteValues) {
  const std::vector<double> v = {10, 20, 30, 40};
  std::array<double, 3> out{};
  const std::vector<double> x = {1, 2, 2, 3};
  ASSERT_EQ(interpolate_table(x, v, v, v, 2.5, out), 0);
  EXPECT_NEAR(out[0], 35, 1e-9);
  for (const std::vector<double>& table :
       {x, std::vector<double>{5, 5, 5, 6}, std::vector<double>{0, 1, 1, 1}}) {
    for (double at = table.front(); at <= table.back(); at += 0.0625) {
      ASSERT_EQ(interpolate_table(table, v, v, v, at, out), 0) << at;
      EXPECT_TRUE(std::isfinite(out[0])) << at;
      EXPECT_GE(out[0], 10);
      EXPECT_LE(out[0], 40);
    }
  }
}

TEST(UtilAngles, SegmentAzimuths) {
  struct Case {
    double x2, y2, azimuth;
  };
  const std::vector<Case> cases = {
      {0, 1, 0},      {1, 0, 90},     {0, -1, 180},     {-1, 0, -90},      {1, 1, 45},
      {-1, -1, -135}, {1, 0.005, 90}, {-1, 0.005, -90}, {1, 0.02, 88.854}, {-1, 1, -45},
  };
  for (const Case& c : cases) {
    double azimuth = 999;
    segment_azimuth(0, 0, c.x2, c.y2, azimuth);
    EXPECT_NEAR(azimuth, c.azimuth, 1e-3) << c.x2 << "," << c.y2;
  }
  double azimuth = 0;
  segment_azimuth(5, 5, 6, 5.005, azimuth);
  EXPECT_EQ(azimuth, 90.0);  // exactly
  EXPECT_THROW(segment_azimuth(3, 4, 3, 4, azimuth), std::domain_error);
}

TEST(UtilAngles, AngleFromComponents) {
  const double pi = std::numbers::pi;
  struct Case {
    double a, b, angle;
  };
  for (const Case& c : std::vector<Case>{{0, -1, pi},
                                         {-1, -1, -3 * pi / 4},
                                         {1, 1, pi / 4},
                                         {0, 1, 0},
                                         {1, 0, pi / 2},
                                         {-1, 0, -pi / 2},
                                         {0, 0, 0}}) {
    double b = c.b;
    EXPECT_NEAR(angle_from_components(c.a, b), c.angle, 1e-8) << c.a << "," << c.b;
    EXPECT_EQ(b, c.b == 0 ? 1e-9 : c.b);  // a zero b is replaced in the caller's variable
  }
}

TEST(UtilSmallMath, LogMinMaxAndColours) {
  EXPECT_EQ(log10_abs(0), 0.0f);
  EXPECT_NEAR(log10_abs(-1000), 3.0f, 1e-6);
  EXPECT_NEAR(log10_abs(0.01), -2.0f, 1e-6);
  EXPECT_EQ(max_value(1, 2), 2);
  EXPECT_EQ(min_value(1, 2), 1);
  EXPECT_EQ(min_long(-3, 2), -3);
  EXPECT_TRUE(std::signbit(max_value(0.0, -0.0)));  // equal values give b
  EXPECT_TRUE(std::signbit(min_value(0.0, -0.0)));

  auto rgb = [](int32_t c) {
    return std::array<int, 3>{red_of_colour(c), green_of_colour(c), blue_of_colour(c)};
  };
  EXPECT_EQ(rgb(series_colour(14)), (std::array<int, 3>{255, 167, 0}));
  EXPECT_EQ(series_colour(30), series_colour(14));
  EXPECT_EQ(series_colour(16), series_colour(0));
  EXPECT_EQ(rgb(series_colour(0)), (std::array<int, 3>{0, 127, 255}));
  EXPECT_EQ(rgb(series_colour(6)), (std::array<int, 3>{50, 182, 182}));
  EXPECT_EQ(green_of_colour(255 + 256 * 17 + 65536 * 9), 17);
  EXPECT_EQ(rgb(255 + 256 * 17 + 65536 * 9), (std::array<int, 3>{255, 17, 9}));
}

TEST(UtilSortedSearch, SearchSortedDoubles) {
  const std::vector<double> v = {1, 2, 3};
  struct Case {
    double value;
    int32_t result, index;
  };
  for (const Case& c : std::vector<Case>{{1.3, 1, 0},
                                         {2.9, 1, 2},
                                         {1.7, 0, 0},
                                         {2, 1, 1},
                                         {0.2, 0, -1},
                                         {3.6, 0, 2},
                                         {2.5, 0, 1},
                                         {1.5, 0, 0},
                                         {0.5, 0, -1},
                                         {3.5, 0, 2}}) {
    int32_t index = 99;
    EXPECT_EQ(search_sorted_doubles(v, c.value, 0, 2, index, 0.5f), c.result) << c.value;
    EXPECT_EQ(index, c.index) << c.value;
  }
  int32_t index = 99;
  EXPECT_EQ(search_sorted_doubles(v, 2, 5, 4, index, 0.5f), -1);
  EXPECT_EQ(index, 5);
  EXPECT_EQ(search_sorted_doubles(v, 2, 0, 7, index, 0.5f), 0);  // range beyond the list
}

TEST(UtilSortedSearch, AddUniqueSortedValueKeepsCounts) {
  int32_t count = 0;
  std::vector<double> values;
  std::vector<int32_t> counts;
  std::vector<int32_t> returned;
  for (double v : {3.0, 1.0, 2.0, 2.0})
    returned.push_back(add_unique_sorted_value(false, count, values, counts, v));
  EXPECT_EQ(returned, (std::vector<int32_t>{0, 0, 1, 1}));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 1}));

  EXPECT_EQ(add_unique_sorted_value(true, count, values, counts, 2.5), -1);
  EXPECT_EQ(add_unique_sorted_value(true, count, values, counts, 3), 2);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 1}));
  int32_t empty = 0;
  std::vector<double> none;
  std::vector<int32_t> no_counts;
  EXPECT_EQ(add_unique_sorted_value(true, empty, none, no_counts, 1), -1);
  EXPECT_TRUE(none.empty());
}

TEST(UtilSortedSearch, AddUniqueSortedValueInsertsInPlace) {
  // Lists sized beyond count: the spare slots are neither searched nor lost.
  int32_t count = 3;
  std::vector<double> values = {1, 3, 5, 0, 0};
  std::vector<int32_t> counts = {1, 1, 1, 0, 0};
  EXPECT_EQ(add_unique_sorted_value(false, count, values, counts, 0.995), 0);
  EXPECT_EQ(add_unique_sorted_value(false, count, values, counts, 4), 3);
  EXPECT_EQ(add_unique_sorted_value(false, count, values, counts, 9), 5);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(values, (std::vector<double>{0.995, 1, 3, 4, 5, 9}));
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 1, 1, 1, 1, 1}));
}

TEST(UtilSortedSearch, SearchSortedVariantsOnTexts) {
  const std::vector<std::string> names = {"ALPHA", "beta", "GAMMA"};
  int32_t index = 99;
  EXPECT_EQ(search_sorted_variants(names, "Beta", index, 0), 1);
  EXPECT_EQ(search_sorted_variants(names, "Beta", index, 0, -1, -1, true), -1);
  EXPECT_EQ(search_sorted_variants(names, "gam", index, 0, -1, -1, false, true), -1);
  EXPECT_EQ(search_sorted_variants(names, "GAM", index, 0, -1, -1, false, true), 2);
  const std::vector<std::string> descending = {"Z", "M", "B"};
  EXPECT_EQ(search_sorted_variants(descending, "b", index, -1), 2);
  EXPECT_EQ(search_sorted_variants(descending, "C", index, -1), -1);
  const std::vector<std::string> one = {"only"};
  EXPECT_EQ(search_sorted_variants(one, "ONLY", index, 0), 0);
  EXPECT_EQ(search_sorted_variants(one, "other", index, 0), -1);
  EXPECT_EQ(index, 0);
}

TEST(UtilSortedSearch, SearchSortedVariantsLeavesTheLastProbedIndex) {
  const std::vector<double> v = {10, 20, 30, 40, 50};
  struct Case {
    double value;
    int32_t result, index;
    int32_t low, high;
  };
  for (const Case& c : std::vector<Case>{
           {30, 2, 2, -1, -1},
           {50, 4, 4, -1, -1},
           {10, 0, 0, -1, -1},
           {25, -1, 2, -1, -1},  // 30, then 20, then its upper neighbour 30 again
           {45, -1, 4, -1, -1},  // the upper neighbour is probed last
           {5, -1, 1, -1, -1},
           {40, -1, 1, 0, 1},  // only the range searched
           {40, 3, 3, 3, 1},   // a high bound below the low one means the list's end
       }) {
    int32_t index = 99;
    EXPECT_EQ(search_sorted_variants(v, c.value, index, 0, c.low, c.high), c.result) << c.value;
    EXPECT_EQ(index, c.index) << c.value;
  }
  const std::vector<int32_t> desc = {9, 7, 5, 3};
  int32_t index = 99;
  EXPECT_EQ(search_sorted_variants(desc, 3, index, -1), 3);
  EXPECT_EQ(search_sorted_variants(std::span<const double>(), 1.0, index, 0), -1);
  EXPECT_EQ(search_sorted_variants(v, 30.0, index, 0, 9, 12), -1);  // bounds beyond the list
}
