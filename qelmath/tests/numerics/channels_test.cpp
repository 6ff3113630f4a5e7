// Curves and channel tools through their exported forms: the spline under tension, the
// running-mean filters, detrending by segments and the telluric background.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qelmath/qel_channels.h"
#include "qelmath/qel_geometry.h"

namespace {

// ---- spline under tension -------------------------------------------------------------

struct Tension {
  std::vector<double> x, c;
  int32_t status = -99;
  Tension(std::vector<double> xs, const std::vector<double>& y) : x(std::move(xs)) {
    for (double v : y) c.insert(c.end(), {v, 0.0, 0.0});
  }
  int32_t fit(double s1, double sn, int32_t ends, double sigma) {
    const auto n = static_cast<int32_t>(x.size());
    TCUBSPL(&n, x.data(), c.data(), &s1, &sn, &ends, &sigma, &status);
    return status;
  }
  double at(double t) const {
    const auto n = static_cast<int32_t>(x.size());
    return TCUBVAL(&n, x.data(), c.data(), &t);
  }
};

TEST(ChannelsTension, ZeroTensionIsTheClampedCubicSpline) {
  const std::vector<double> x{0, 1, 2.5, 3, 4.5, 6}, y{1, 3, 2, -1, 0.5, 2};
  Tension t(x, y);
  ASSERT_EQ(t.fit(0.7, -1.2, 0, 0.0), 0);
  std::vector<double> c(4 * x.size());
  for (size_t i = 0; i < y.size(); ++i) c[4 * i] = y[i];
  c[1] = 0.7, c[4 * (x.size() - 1) + 1] = -1.2;
  const int32_t n = 6, slope = 1;
  CUBSPL(&n, x.data(), c.data(), &slope, &slope);
  for (double s = 0.0; s <= 6.0; s += 0.125)
    EXPECT_NEAR(t.at(s), CUBVAL(&n, x.data(), c.data(), &s), 1e-10) << s;
}

TEST(ChannelsTension, EndSlopesAndTension) {
  struct Case {
    double sigma;
    int32_t ends;
  };
  // Two points with estimated slopes: the straight line, whatever the tension.
  for (const Case& k : {Case{0, 3}, Case{2, 3}, Case{0, 1}, Case{5, 2}}) {
    Tension t({1, 3}, {2, 6});
    ASSERT_EQ(t.fit(2, 2, k.ends, k.sigma), 0) << k.sigma;
    for (double s : {1.0, 1.5, 2.0, 2.9, 3.0}) EXPECT_NEAR(t.at(s), 2 * s, 1e-9) << k.sigma;
  }
  // Points on a line are reproduced with estimated slopes at any tension.
  for (double sigma : {0.0, 1.0, 30.0}) {
    Tension t({0, 1, 3, 4, 7}, {1, 3, 7, 9, 15});
    ASSERT_EQ(t.fit(0, 0, 3, sigma), 0);
    for (double s = 0; s <= 7; s += 0.25) EXPECT_NEAR(t.at(s), 1 + 2 * s, 1e-8) << sigma;
  }
  // A high tension pulls the curve towards the polygon through the points.
  const std::vector<double> x{0, 1, 2, 3}, y{0, 1, 0, 1};
  Tension loose(x, y), tight(x, y);
  ASSERT_EQ(loose.fit(0, 0, 3, 0.0), 0);
  ASSERT_EQ(tight.fit(0, 0, 3, 60.0), 0);
  EXPECT_GT(std::fabs(loose.at(1.25) - 0.75), 0.05);
  EXPECT_NEAR(tight.at(1.25), 0.75, 0.03);
  EXPECT_NEAR(tight.at(2.6), 0.6, 0.03);
  EXPECT_NEAR(tight.at(2.0), 0.0, 1e-9);
}

TEST(ChannelsTension, Failures) {
  struct Case {
    std::vector<double> x;
    int32_t ends;
    int32_t status;
  };
  const Case cases[] = {
      {{1}, 0, 1},          {{}, 0, 1},           {{1, 1}, 0, 2},
      {{0, 2, 2, 3}, 0, 2}, {{0, 1, 3, 2}, 3, 2}, {{3, 2, 1}, 0, 2},
  };
  for (const Case& k : cases) {
    Tension t(k.x, std::vector<double>(k.x.size(), 1.0));
    EXPECT_EQ(t.fit(0, 0, k.ends, 1.0), k.status) << k.x.size();
  }
}

// ---- running mean ---------------------------------------------------------------------

TEST(ChannelsFilter, RunningMean) {
  // Channel 2 of 3 interleaved channels, from element 2.
  auto run = [](const std::vector<float>& channel, float dt, int32_t length) {
    const int32_t count = static_cast<int32_t>(channel.size()), stride = 3, start = 2;
    std::vector<float> in(3 * channel.size() + 2, -7.0f), out(in.size(), 55.0f);
    for (size_t k = 0; k < channel.size(); ++k) in[1 + 3 * k] = channel[k];
    FILTER_REAL_DATA_CHANNEL(nullptr, &dt, &length, &stride, &count, &start, in.data(), out.data());
    std::vector<float> result;
    for (size_t k = 0; k < out.size(); ++k) {
      if (k % 3 == 1 && k / 3 < channel.size())
        result.push_back(out[k]);
      else
        EXPECT_EQ(out[k], 55.0f) << "element " << k << " outside the channel";
    }
    return result;
  };
  std::vector<float> step(20, 0.0f);
  std::fill(step.begin() + 10, step.end(), 1.0f);  // 1 from sample 11
  std::vector<float> want(20, 1.0f);
  std::fill(want.begin(), want.begin() + 9, 0.0f);
  want[9] = 0.25f, want[10] = 0.5f, want[11] = 0.75f;
  EXPECT_EQ(run(step, 0.5f, 2), want);  // h = 2

  struct Case {
    const char* what;
    float dt;
    int32_t length;
  };
  const std::vector<float> wiggle{3, -1, 4, 1, -5, 9, 2, 6};
  for (const Case& k : {Case{"dt 0", 0, 4}, Case{"dt negative", -1, 4}, Case{"h 0", 1, 1}}) {
    const auto out = run(wiggle, k.dt, k.length);
    EXPECT_EQ(out, wiggle) << k.what;
  }
  const auto flat = run(std::vector<float>(12, 2.5f), 0.1f, 1);
  EXPECT_EQ(flat, std::vector<float>(12, 2.5f));
  EXPECT_TRUE(run({}, 1, 4).empty());
}

TEST(ChannelsFilter, IntegerSamples) {
  const std::vector<int16_t> in{10, 10, 10, 30, 30, 30};
  std::vector<float> out(6, 0.0f);
  const float dt = 1;
  const int32_t length = 2, stride = 1, count = 6, start = 1;  // h = 1
  FILTER_DATA_CHANNEL(nullptr, &dt, &length, &stride, &count, &start, in.data(), out.data());
  EXPECT_EQ(out, (std::vector<float>{10, 10, 10, 20, 30, 30}));
}

// ---- detrending -----------------------------------------------------------------------

// One channel (channel 2 of 2) of G segments of R samples each, A at the first sample of
// a segment, B in its middle, C at its last.
struct Detrend {
  int32_t R = 16, G = 3, S = 4, W = 2, V = 2, ch = 2;
  std::vector<int32_t> A, B, C, F;
  std::vector<float> data, trend;
  std::vector<double> breaks, coef, mean{-1, -1}, sd{-1, -1};

  explicit Detrend(const std::vector<float>& channel) {
    for (int32_t k = 1; k <= G; ++k) {
      for (int32_t row = 0; row < V; ++row) {
        A.push_back((k - 1) * R + 1 + 2);
        B.push_back((k - 1) * R + R / 2);
        C.push_back(k * R);
        F.push_back(1);
      }
    }
    data.assign(channel.size() * 2, 100.0f);
    for (size_t i = 0; i < channel.size(); ++i) data[2 * i + 1] = channel[i];
    trend.assign(data.size(), 0.0f);
    breaks.assign(2 * G + 1, 0.0);
    coef.assign(4 * (2 * G + 1), 0.0);
  }
  void run(int32_t mode, int32_t type) {
    const auto samples = static_cast<int32_t>(data.size() / 2);
    DETREND_DATA_CHANNEL(&mode, &type, &R, &V, &ch, &G, &S, &W, &samples, A.data(), B.data(),
                         C.data(), F.data(), nullptr, breaks.data(), coef.data(), mean.data(),
                         sd.data(), nullptr, trend.data(), data.data());
  }
  float y(size_t i) const { return data[2 * (i - 1) + 1]; }
  float t(size_t i) const { return trend[2 * (i - 1) + 1]; }
};

TEST(ChannelsDetrend, LevelsPerSegment) {
  std::vector<float> channel;
  const float levels[] = {5, -2, 8};
  for (float v : levels) channel.insert(channel.end(), 16, v);
  Detrend d(channel);
  d.run(1, 0);
  for (size_t i = 1; i <= channel.size(); ++i) {
    const bool inside = (i - 1) % 16 >= 2;  // A is the third sample of each segment
    EXPECT_EQ(d.y(i), inside ? 0.0f : channel[i - 1]) << i;
    EXPECT_EQ(d.t(i), inside ? channel[i - 1] : 0.0f) << i;
  }
  for (size_t i = 0; i < d.data.size(); i += 2) EXPECT_EQ(d.data[i], 100.0f);  // other channel
  const double n = 14.0 * 3;
  const double m = 14.0 * (5 - 2 + 8) / n;
  EXPECT_NEAR(d.mean[1], m, 1e-12);
  EXPECT_NEAR(d.sd[1], std::sqrt(14.0 * (25 + 4 + 64) / n - m * m), 1e-9);
  EXPECT_EQ(d.mean[0], -1.0);
}

TEST(ChannelsDetrend, OneConstant) {
  std::vector<float> channel(48);
  for (size_t i = 0; i < channel.size(); ++i) channel[i] = static_cast<float>(i % 16);
  Detrend d(channel);
  d.F[2 * 1 + 1] = 0;  // segment 2 gives no level
  d.run(0, 3);
  // Quiet ends: samples C - 2 .. C of segments 1 and 3, values 13, 14, 15.
  for (size_t i = 1; i <= channel.size(); ++i) {
    EXPECT_EQ(d.t(i), 14.0f) << i;
    EXPECT_EQ(d.y(i), channel[i - 1] - 14.0f) << i;
  }
  EXPECT_EQ(d.mean[1], 14.0);
  EXPECT_EQ(d.sd[1], 0.0);
}

TEST(ChannelsDetrend, SplineTrendFollowsASlowDrift) {
  // A linear drift with quiet segment ends: the trend takes the drift out everywhere.
  std::vector<float> channel(48);
  for (size_t i = 0; i < channel.size(); ++i) channel[i] = 10.0f + 0.5f * static_cast<float>(i + 1);
  Detrend d(channel);
  d.run(0, 0);
  for (size_t i = 3; i <= channel.size(); ++i) {
    EXPECT_NEAR(d.y(i) + d.t(i), channel[i - 1], 1e-4) << i;
  }
  // The quiet-end levels sit on the drift; the straight pieces after B join them.
  EXPECT_NEAR(d.t(16), 10.0f + 0.5f * 15.0f, 0.6f);
  EXPECT_NEAR(d.t(32), 10.0f + 0.5f * 31.0f, 0.6f);
  EXPECT_GT(d.sd[1], 0.0);
  EXPECT_EQ(d.breaks[0], 3.0);
  // The start level after B = 8 is the fitted drift there, 14. Its five samples span
  // 1.25 s at 4 samples a second; counted in whole seconds they would give only two
  // distinct times and no fit.
  EXPECT_EQ(d.breaks[1], 8.0);
  EXPECT_NEAR(d.coef[4], 14.0, 1e-9);
}

// ---- telluric background --------------------------------------------------------------

TEST(ChannelsTelluric, QuadraticsAndSpline) {
  // Two windows on row 1 of a 2-row curve of 30 samples.
  const int32_t L = 1, row = 1, m = 2, B = 2;
  const std::vector<int32_t> I1{2, 16}, I2{6, 20}, I3{12, 28};
  // Records (row, k) of 6 singles, B rows a window: row 1 of window 2 at element 12.
  std::vector<float> recs(24, 0.0f);
  const float w1[6] = {2, 5, 4, 5, 6, 5}, w2[6] = {16, 5, 18, 5, 20, 5};
  std::copy(w1, w1 + 6, recs.begin());
  std::copy(w2, w2 + 6, recs.begin() + 12);
  std::vector<double> pos(6), coef(24), copy(4 * 6 * 2, -3.0);
  for (int32_t mode : {0, 1}) {
    std::vector<float> curve(60, 77.0f);
    EVALUATE_TELLURIC(&mode, nullptr, &L, &row, &m, &B, nullptr, I1.data(), I2.data(), I3.data(),
                      nullptr, pos.data(), coef.data(), recs.data(), copy.data(), curve.data());
    for (int32_t i = 1; i <= 30; ++i) {
      const float v = curve[2 * (i - 1)];
      const bool written = (i >= 2 && i <= 12) || (i >= 16 && i <= 28);
      if (written)
        EXPECT_FLOAT_EQ(v, 5.0f) << mode << " sample " << i;
      else
        EXPECT_EQ(v, 77.0f) << mode << " sample " << i;
      EXPECT_EQ(curve[2 * (i - 1) + 1], 77.0f);  // row 2 untouched
    }
    // The spline's coefficients are copied to (row 1, j) whatever the mode.
    EXPECT_DOUBLE_EQ(copy[0], 5.0);
    EXPECT_DOUBLE_EQ(copy[4 * 2 * 5], 5.0);
    EXPECT_EQ(copy[4], -3.0);  // row 2 untouched
  }
}

TEST(ChannelsTelluric, QuadraticThroughThreeSamples) {
  struct Case {
    int32_t i1, i2, i3;
    double y1, y2, y3;
    std::vector<float> want;  // samples 1..8
  };
  const float u = -9;  // untouched
  const Case cases[] = {
      {2, 4, 6, 1, 5, 1, {u, 1, 4, 5, 4, 1, u, u}},
      {2, 3, 4, 0, 1, 4, {u, 0, 1, 4, u, u, u, u}},
      // No quadratic: i2 at an end gives the straight line, one sample its value.
      {2, 2, 6, 1, 9, 5, {u, 1, 2, 3, 4, 5, u, u}},
      {3, 3, 3, 7, 8, 9, {u, u, 7, u, u, u, u, u}},
      {5, 4, 3, 1, 1, 1, {u, u, u, u, u, u, u, u}},
  };
  for (const Case& k : cases) {
    std::vector<float> curve(8, u);
    const int32_t row = 1, ld = 1;
    EVALUATE_TELLURIC_QUADRATIC(&row, &k.i1, &k.i2, &k.i3, &k.y1, &k.y2, &k.y3, &ld, nullptr,
                                curve.data());
    EXPECT_EQ(curve, k.want) << k.i1 << " " << k.i2 << " " << k.i3;
  }
}

}  // namespace
