// Line resampling at equal spacing and clipping lines to a window.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "numerics/line_clipping.h"
#include "numerics/line_resample.h"
#include "numerics/projections/ellipsoids.h"
#include "numerics/projections/projections.h"
#include "qelmath/qel_geometry.h"

namespace {

// Arrays sized for the largest sample count a call may produce.
template <typename T>
struct Line {
  std::vector<T> x, y, xw, yw;
  std::vector<float> v, vw;
  explicit Line(std::vector<T> xs, std::vector<T> ys, std::vector<float> vs = {})
      : x(qel::kMaxLineSamples + 1),
        y(qel::kMaxLineSamples + 1),
        xw(qel::kMaxLineSamples + 1),
        yw(qel::kMaxLineSamples + 1),
        v(qel::kMaxLineSamples + 1),
        vw(qel::kMaxLineSamples + 1) {
    std::copy(xs.begin(), xs.end(), x.begin());
    std::copy(ys.begin(), ys.end(), y.begin());
    std::copy(vs.begin(), vs.end(), v.begin());
    n = static_cast<int32_t>(xs.size());
  }
  int32_t n;
};

int32_t resample(Line<double>& l, float q, float s) {
  INTERP_LINE(&l.n, l.x.data(), l.y.data(), l.v.data(), &q, &s, l.xw.data(), l.yw.data(),
              l.vw.data());
  return l.n;
}
int32_t resample(Line<float>& l, float q, float s) {
  INTERP_LINE_4(&l.n, l.x.data(), l.y.data(), l.v.data(), &q, &s, l.xw.data(), l.yw.data(),
                l.vw.data());
  return l.n;
}

TEST(GeometryLineResample, StraightLineAtGroundAndMapSpacing) {
  Line<double> ground({0, 1000}, {0, 0}, {0, 10});
  ASSERT_EQ(resample(ground, 100, 0), 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_NEAR(ground.x[i], 100.0 * i, 1e-9);
    EXPECT_NEAR(ground.y[i], 0.0, 1e-9);
    EXPECT_NEAR(ground.v[i], 1.0f * i, 1e-5f);
    EXPECT_FLOAT_EQ(ground.vw[i], 100.0f * i);
  }
  // 1 cm at 1:10000 is 100 m; distances come back in map centimetres.
  Line<double> map({0, 600}, {0, 800});
  ASSERT_EQ(resample(map, 1, 10000), 11);
  EXPECT_NEAR(map.x[5], 300, 1e-9);
  EXPECT_NEAR(map.y[5], 400, 1e-9);
  EXPECT_FLOAT_EQ(map.vw[10], 10.0f);
}

TEST(GeometryLineResample, StartOffsetDividesTheRest) {
  Line<double> l({0, 1000}, {0, 0});
  l.xw[0] = 50;
  l.vw[0] = qel::kStartOffsetMarker;
  ASSERT_EQ(resample(l, 100, 0), 11);
  EXPECT_NEAR(l.x[0], 50, 1e-9);
  EXPECT_NEAR(l.x[1], 145, 1e-9);
  EXPECT_NEAR(l.x[10], 1000, 1e-9);
  EXPECT_FLOAT_EQ(l.vw[1], 95.0f);
  // Without the marker xw(1) is only work space.
  Line<double> plain({0, 1000}, {0, 0});
  plain.xw[0] = 50;
  ASSERT_EQ(resample(plain, 100, 0), 11);
  EXPECT_NEAR(plain.x[0], 0, 1e-9);
}

TEST(GeometryLineResample, UnusableRequestsGiveNoSamples) {
  struct Case {
    float q;
    double offset;
  };
  const Case cases[] = {{0, 0}, {-10, 0}, {100, 1000}, {100, 1500}, {100, -5}};
  for (const Case& c : cases) {
    Line<double> l({0, 1000}, {0, 0});
    if (c.offset != 0) {
      l.xw[0] = c.offset;
      l.vw[0] = qel::kStartOffsetMarker;
    }
    EXPECT_EQ(resample(l, c.q, 0), 0) << c.q << " " << c.offset;
  }
  Line<double> point({5, 5, 5}, {1, 1, 1});
  EXPECT_EQ(resample(point, 10, 0), 0);
  // The count is capped, so the arrays cannot be overrun.
  Line<double> longest({0, 1.0e6}, {0, 0});
  ASSERT_EQ(resample(longest, 1, 0), qel::kMaxLineSamples);
  EXPECT_NEAR(longest.x[qel::kMaxLineSamples - 1], 1.0e6, 1e-6);
}

TEST(GeometryLineResample, MoreVerticesThanSamplesKeepsOnePerVertex) {
  Line<double> l({0, 10, 20, 30, 40, 50}, {0, 0, 0, 0, 0, 0});
  ASSERT_EQ(resample(l, 25, 0), 6);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(l.x[i], 10.0 * i, 1e-9);
}

TEST(GeometryLineResample, ClosedRingIsSmoothAcrossItsJoin) {
  // A 12-gon on a circle of radius 100, listed closed: the curve through its
  // vertices stays far closer to the circle than the polygon's chords (3.4 m off).
  std::vector<double> xs, ys;
  for (int k = 0; k <= 12; ++k) {
    xs.push_back(100 * std::cos(k * std::numbers::pi / 6));
    ys.push_back(100 * std::sin(k * std::numbers::pi / 6));
  }
  Line<double> l(xs, ys);
  const int32_t n = resample(l, 5, 0);
  ASSERT_GT(n, 100);
  double worst = 0;
  for (int i = 0; i < n; ++i) worst = std::max(worst, std::abs(std::hypot(l.x[i], l.y[i]) - 100));
  EXPECT_LT(worst, 0.5);
  EXPECT_NEAR(l.x[n - 1], 100, 1e-9);  // the closing vertex ends the line
}

TEST(GeometryLineResample, SinglePrecisionTwin) {
  Line<float> too_short({0, 240}, {0, 0});  // 2.4 spacings of 100 m
  EXPECT_EQ(resample(too_short, 1, 10000), 0);
  Line<float> enough({0, 260}, {0, 0}, {0, 26});
  ASSERT_EQ(resample(enough, 1, 10000), 4);
  EXPECT_NEAR(enough.x[1], 260.0f / 3, 1e-3f);
  EXPECT_NEAR(enough.v[3], 26.0f, 1e-4f);
  EXPECT_NEAR(enough.vw[3], 2.6f, 1e-5f);  // map centimetres
  Line<float> no_scale({0, 260}, {0, 0});
  EXPECT_EQ(resample(no_scale, 1, 0), 0);
}

// --- clipping ---------------------------------------------------------------------

TEST(GeometryLineClip, RegionCodes) {
  const double box[4] = {0, 10, 0, 10};
  const float box4[4] = {0, 10, 0, 10};
  const struct {
    double x, y;
    int32_t code;
  } cases[] = {{5, 5, 0},  {0, 10, 0}, {10, 0, 0},  {-1, 5, 1},   {11, 5, 2},
               {5, -1, 4}, {5, 11, 8}, {-1, -1, 5}, {11, 11, 10}, {-1, 11, 9}};
  for (const auto& c : cases) {
    EXPECT_EQ(INWIN(&c.x, &c.y, box), c.code) << c.x << "," << c.y;
    const float x = static_cast<float>(c.x), y = static_cast<float>(c.y);
    EXPECT_EQ(INWIN4(&x, &y, box4), c.code);
  }
}

struct ClipCase {
  const char* name;
  std::vector<double> x, y;
  std::vector<std::pair<int32_t, int32_t>> sections;  // 1-based
  std::vector<std::pair<double, double>> after;       // expected vertices afterwards
};

TEST(GeometryLineClip, BoxSections) {
  const double box[4] = {0, 10, 0, 10};
  const ClipCase cases[] = {
      {"inside", {1, 5, 9}, {1, 5, 2}, {{1, 3}}, {{1, 1}, {5, 5}, {9, 2}}},
      {"outside", {-5, -1, 20}, {-5, 20, 20}, {}, {{-5, -5}, {-1, 20}, {20, 20}}},
      {"on edge", {0, 5}, {5, 10}, {{1, 2}}, {{0, 5}, {5, 10}}},
      {"leaves", {1, 5, 15, 20}, {5, 5, 5, 5}, {{1, 3}}, {{1, 5}, {5, 5}, {10, 5}, {20, 5}}},
      {"enters", {-10, 5, 6}, {5, 5, 5}, {{1, 3}}, {{0, 5}, {5, 5}, {6, 5}}},
      {"one vertex out",
       {1, 5, 15, 6, 2},
       {5, 5, 5, 6, 6},
       {{1, 5}},
       {{1, 5}, {5, 5}, {15, 5}, {6, 6}, {2, 6}}},
      {"two vertices out",
       {1, 5, 15, 15, 6, 2},
       {5, 5, 5, 6, 6, 6},
       {{1, 3}, {4, 6}},
       {{1, 5}, {5, 5}, {10, 5}, {10, 6}, {6, 6}, {2, 6}}},
      {"only last inside", {-10, -5, 5}, {5, 5, 5}, {{2, 3}}, {{-10, 5}, {0, 5}, {5, 5}}},
  };
  for (const ClipCase& c : cases) {
    std::vector<double> x = c.x, y = c.y;
    const int32_t n = static_cast<int32_t>(x.size());
    std::vector<int32_t> first(n, -7), last(n, -7);
    int32_t count = -1;
    WINDOW_LINE_TO_BOX(&n, x.data(), y.data(), box, &count, first.data(), last.data());
    ASSERT_EQ(count, static_cast<int32_t>(c.sections.size())) << c.name;
    for (int32_t k = 0; k < count; ++k) {
      EXPECT_EQ(first[k], c.sections[k].first) << c.name;
      EXPECT_EQ(last[k], c.sections[k].second) << c.name;
    }
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_NEAR(x[i], c.after[i].first, 1e-4) << c.name << " vertex " << i + 1;
      EXPECT_NEAR(y[i], c.after[i].second, 1e-4) << c.name << " vertex " << i + 1;
    }
    // Moved vertices stay on their own (outside) side of the edge.
    for (int32_t i = 0; i < n; ++i) {
      const bool was_inside = c.x[i] >= 0 && c.x[i] <= 10 && c.y[i] >= 0 && c.y[i] <= 10;
      EXPECT_EQ(INWIN(&x[i], &y[i], box) == 0, was_inside) << c.name << " vertex " << i + 1;
    }

    // The window forms in box mode agree, in double and in single precision.
    const double window[8] = {0, 10, 0, 10, 0, 0, 0, 0};
    const int32_t mode = 1, zone = 0;
    const double params[20] = {};
    std::vector<float> xf(c.x.begin(), c.x.end()), yf(c.y.begin(), c.y.end());
    std::vector<int32_t> f4(n), l4(n);
    int32_t count4 = -1;
    WINDOW_LINE_4(&n, xf.data(), yf.data(), &mode, window, &count4, f4.data(), l4.data(), nullptr,
                  nullptr, &zone, params);
    EXPECT_EQ(count4, count) << c.name;
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(xf[i], x[i], 1e-3) << c.name;
  }
}

TEST(GeometryLineClip, GeographicWindow) {
  qel::ProjectionParameters p{};
  qel::CoordinateSystem cs{20, 2, 0, -177, 0, 0, 0, 500000, 10000000, 0.9996, 6};
  qel::crdprm(cs, p);
  const int32_t zone = 55, mode = 0;
  const double window[8] = {0, 0, 0, 0, 146, 148, -31, -30};
  auto run = [&](std::vector<double> lons, std::vector<double> lats, std::vector<double>& x,
                 std::vector<double>& y, std::vector<std::pair<int32_t, int32_t>>& out) {
    x = lons;
    y = lats;
    qel::ll2en_line(std::span<double>(x), std::span<double>(y), zone, p);
    const int32_t n = static_cast<int32_t>(x.size());
    std::vector<int32_t> first(n), last(n);
    int32_t count = -1;
    WINDOW_LINE(&n, x.data(), y.data(), &mode, window, &count, first.data(), last.data(), nullptr,
                nullptr, &zone, p.data());
    out.clear();
    for (int32_t k = 0; k < count; ++k) out.push_back({first[k], last[k]});
  };
  auto lon_of = [&](double x, double y) {
    double lon, lat;
    qel::en2ll(x, y, zone, lon, lat, p);
    return lon;
  };
  std::vector<double> x, y;
  std::vector<std::pair<int32_t, int32_t>> s;

  run({145, 146.5, 147, 147.5, 149}, {-30.5, -30.5, -30.5, -30.5, -30.5}, x, y, s);
  ASSERT_EQ(s, (std::vector<std::pair<int32_t, int32_t>>{{1, 5}}));
  EXPECT_NEAR(lon_of(x[0], y[0]), 146, 1e-4);
  EXPECT_NEAR(lon_of(x[4], y[4]), 148, 1e-4);

  run({144, 145, 147}, {-30.5, -30.5, -30.5}, x, y, s);  // only the last vertex inside
  ASSERT_EQ(s, (std::vector<std::pair<int32_t, int32_t>>{{2, 3}}));
  EXPECT_NEAR(lon_of(x[1], y[1]), 146, 1e-4);

  // One outside vertex between two inside runs: one section through it, unmoved.
  run({146.5, 147, 149, 147.5, 147.2}, {-30.5, -30.5, -30.5, -30.6, -30.6}, x, y, s);
  ASSERT_EQ(s, (std::vector<std::pair<int32_t, int32_t>>{{1, 5}}));
  EXPECT_NEAR(lon_of(x[2], y[2]), 149, 1e-9);

  run({140, 141}, {-30.5, -30.5}, x, y, s);
  EXPECT_TRUE(s.empty());
}

}  // namespace
