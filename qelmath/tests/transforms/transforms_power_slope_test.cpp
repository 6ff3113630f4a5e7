// Log spectral slope through the driver (code 108) and on its own: band limits, refused
// widths and steps, the points file's layout, values against a direct evaluation of the
// radial spectrum, point positions, dummies and the window step.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <set>
#include <sstream>

#include "transforms/log_power_slope.h"
#include "../support/transforms_driver_test_util.h"

namespace {

using namespace transform_driver_test;
using namespace qel::transforms;

constexpr int32_t kSlopeN = 16;

// A pattern repeating every kSlopeN cells in both directions.
float tile_value(int32_t c, int32_t r) {
  const int32_t i = c % kSlopeN, j = r % kSlopeN;
  const uint32_t h = static_cast<uint32_t>(i * 7919 + j * 104729) * 2654435761u;
  return static_cast<float>((h >> 8) % 1000) / 10.0f + 5.0f * std::sin(2 * M_PI * i / kSlopeN);
}

// The slopes of one window by a direct Fourier sum in double precision.
std::array<double, 3> direct_slopes(const std::vector<double>& w, int32_t n) {
  std::vector<double> power(256, 0.0);
  for (int32_t ky = 0; ky < n; ++ky)
    for (int32_t kx = 0; kx < n; ++kx) {
      std::complex<double> f = 0.0;
      for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x)
          f += w[static_cast<size_t>(y * n + x)] *
               std::polar(1.0, 2 * M_PI * (static_cast<double>(kx * x + ky * y)) / n);
      const double fx = (kx < n / 2 ? kx : kx - n) / static_cast<double>(n);
      const double fy = (ky < n / 2 ? ky : ky - n) / static_cast<double>(n);
      const double k = std::sqrt(fx * fx + fy * fy);
      if (k < 0.5) power[static_cast<size_t>(n * k + 1e-9)] += std::norm(f);
    }
  std::vector<double> s(256, 0.0);
  for (int32_t b = 2; b <= n / 2 - 1; ++b)
    s[static_cast<size_t>(b)] =
        0.25 * (power[static_cast<size_t>(b - 1)] + power[static_cast<size_t>(b + 1)]) +
        0.5 * power[static_cast<size_t>(b)];
  const SlopeBands bands = slope_bands(n);
  const auto slope = [&s](int32_t from, int32_t to) {
    return 10.0 *
           (std::log10(s[static_cast<size_t>(to)]) - std::log10(s[static_cast<size_t>(from)])) /
           (to - from);
  };
  return {slope(2, bands.low - 1), slope(bands.low - 2, bands.medium - 1),
          slope(bands.medium - 2, bands.high - 1)};
}

struct Point {
  double x, y;
  std::array<double, 3> slope;
};

std::vector<Point> points_of(const std::vector<std::string>& lines) {
  std::vector<Point> out;
  for (size_t k = 2; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    EXPECT_EQ(l.size(), 9u + 10u + 36u) << l;
    Point p{};
    p.x = std::stod(l.substr(0, 9));
    p.y = std::stod(l.substr(9, 10));
    for (size_t b = 0; b < 3; ++b) p.slope[b] = std::stod(l.substr(19 + 12 * b, 12));
    out.push_back(p);
  }
  return out;
}

class SpectralSlope : public DriverTest {
 protected:
  TestGrid tile(int32_t nx, int32_t ny, int32_t sense) const {
    TestGrid g{nx, ny, sense};
    g.z.resize(static_cast<size_t>(nx * ny));
    for (int32_t r = 0; r < ny; ++r)
      for (int32_t c = 0; c < nx; ++c) g.at(c, r) = tile_value(c, r);
    return g;
  }
  TransformRequest slope_request(int32_t step = 1, int32_t width = kSlopeN) const {
    TransformRequest q = request("tile.grd", 108, "points.dat");
    q.window_width = width;
    q.padding = 2;
    q.iparams = {step, 0, 0};
    return q;
  }
  std::vector<std::string> points_file() const { return lines_of(path("points.dat")); }
};

TEST(SpectralSlopeBands, LimitsFollowTheWindowWidth) {
  struct Case {
    int32_t n, low, medium, high;
  } cases[] = {{64, 8, 16, 32}, {16, 5, 6, 8}, {32, 4, 8, 16}, {128, 16, 32, 64}};
  for (const Case& c : cases) {
    const SlopeBands b = slope_bands(c.n);
    EXPECT_EQ(b.low, c.low) << c.n;
    EXPECT_EQ(b.medium, c.medium) << c.n;
    EXPECT_EQ(b.high, c.high) << c.n;
  }
}

// N 32 gives L 4, so the low band is the single step from bin 2 to bin 3.
TEST(SpectralSlopeBands, ThirtyTwoPointLowBandIsOneStep) {
  EXPECT_EQ(slope_bands(32).low, 4);
  std::vector<float> w(2 * 32 * 32, 0.0f);
  std::vector<double> values(32 * 32);
  for (int32_t k = 0; k < 32 * 32; ++k)
    values[static_cast<size_t>(k)] = tile_value(k % 32, k / 32) + 0.01 * k;
  for (size_t k = 0; k < values.size(); ++k) w[2 * k] = static_cast<float>(values[k]);
  const int32_t nn[2] = {32, 32};
  fourn(w.data(), 2, nn, 1);
  std::array<float, 3> slopes{};
  ASSERT_TRUE(window_slopes(w.data(), 32, slopes));
  const auto expected = direct_slopes(values, 32);
  for (size_t b = 0; b < 3; ++b)
    EXPECT_NEAR(slopes[b], expected[b], 1e-3 * (1 + std::fabs(expected[b]))) << b;
}

TEST_F(SpectralSlope, RefusedWidthsAndStepsMakeNoFile) {
  write("tile.grd", tile(40, 40, 1));
  struct Case {
    int32_t width, step, status;
  } cases[] = {{8, 1, kTransformBadFilter},
               {1024, 1, kTransformBadFilter},
               {16, 0, kTransformBadFilter},
               {16, -2, kTransformBadFilter},
               {12, 1, kTransformWidthNotPowerOfTwo}};
  for (const Case& c : cases) {
    EXPECT_EQ(run(slope_request(c.step, c.width)).status, c.status) << c.width << " " << c.step;
    EXPECT_FALSE(fs::exists(path("points.dat"))) << c.width << " " << c.step;
  }
  // Called on its own with the same values it returns at once.
  qel::ByteFile in, padded;
  ASSERT_TRUE(in.open(path("tile.grd"), qel::ByteFile::Mode::Read));
  ASSERT_TRUE(padded.open(path("tile.grd"), qel::ByteFile::Mode::Read));
  std::vector<float> rows(2000 * 40), window(2 * 1024 * 1024);
  for (const Case& c : cases) {
    SpectralSlopeRequest r;
    r.output = path("points.dat");
    r.window = c.width;
    r.step = c.step;
    r.input.file = &in;
    r.padded = &padded;
    r.nx = r.ny = r.nxp = r.nyp = 40;
    r.rows = rows.data();
    r.window_array = window.data();
    if (c.status == kTransformWidthNotPowerOfTwo) continue;
    EXPECT_EQ(LOG_SPECTRAL_SLOPE(r), kSlopeBadRequest);
    EXPECT_FALSE(fs::exists(path("points.dat")));
  }
}

// Every window of a tile repeating every N cells holds the same values cyclically
// shifted, so every point has the same slopes, those of a direct evaluation.
TEST_F(SpectralSlope, PeriodicTileGivesOneSlopeEverywhereAtTheWindowMidpoints) {
  for (int32_t sense : {1, -2}) {
    const int32_t nx = 40, ny = 36;
    TestGrid g = tile(nx, ny, sense);
    write("tile.grd", g);
    ASSERT_EQ(run(slope_request()).status, 0) << sense;
    const auto lines = points_file();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Log spectral slope computed using fft of    16 points");
    EXPECT_EQ(lines[1], "X,Y,slope_low,slope_med,slope_high");
    const auto pts = points_of(lines);
    // Centres whose windows lie inside the grid: input columns c = N/2 .. nx - N/2.
    ASSERT_EQ(pts.size(), static_cast<size_t>((nx - kSlopeN + 1) * (ny - kSlopeN + 1))) << sense;
    std::vector<double> window(kSlopeN * kSlopeN);
    for (int32_t y = 0; y < kSlopeN; ++y)
      for (int32_t x = 0; x < kSlopeN; ++x)
        window[static_cast<size_t>(y * kSlopeN + x)] = tile_value(x, y);
    const auto expected = direct_slopes(window, kSlopeN);
    std::set<double> xs, ys;
    for (const Point& p : pts) {
      for (size_t b = 0; b < 3; ++b)
        ASSERT_NEAR(p.slope[b], expected[b], 2e-3 * (1 + std::fabs(expected[b]))) << b;
      xs.insert(p.x);
      ys.insert(p.y);
    }
    // Half-way between input columns (rows) c and c + 1 (file order), for c = N/2 ...
    std::set<double> want_x, want_y;
    const double ytop = g.y0 + (ny - 1) * g.dy;
    for (int32_t c = kSlopeN / 2; c <= nx - kSlopeN / 2; ++c)
      want_x.insert(g.x0 + (c - 0.5) * g.dx);
    for (int32_t r = kSlopeN / 2; r <= ny - kSlopeN / 2; ++r)
      want_y.insert(sense == 1 ? g.y0 + (r - 0.5) * g.dy : ytop - (r - 0.5) * g.dy);
    EXPECT_EQ(xs, want_x) << sense;
    EXPECT_EQ(ys, want_y) << sense;
    // Rows go out in file order, points within a row from the west.
    EXPECT_EQ(pts.front().x, *want_x.begin());
    EXPECT_EQ(pts.front().y, sense == 1 ? *want_y.begin() : *want_y.rbegin());
  }
}

TEST_F(SpectralSlope, WindowsOverADummyWriteNoPoint) {
  TestGrid g = tile(40, 40, 1);
  const int32_t dc = 20, dr = 18;  // 0-based
  g.at(dc, dr) = transform_grids_test::D;
  write("tile.grd", g);
  ASSERT_EQ(run(slope_request()).status, 0);
  const auto pts = points_of(points_file());
  ASSERT_FALSE(pts.empty());
  EXPECT_LT(pts.size(), static_cast<size_t>(25 * 25));
  const double dummy_x = g.x0 + dc * g.dx, dummy_y = g.y0 + dr * g.dy;
  for (const Point& p : pts) {
    // The window spans N/2 cells on either side of its midpoint.
    const bool covers = std::fabs(p.x - dummy_x) < kSlopeN / 2 * g.dx &&
                        std::fabs(p.y - dummy_y) < kSlopeN / 2 * g.dy;
    EXPECT_FALSE(covers) << p.x << " " << p.y;
  }
}

TEST_F(SpectralSlope, RunsOfTheWindowWidthOrLessGiveTheHeadersOnly) {
  for (int32_t nx : {16, 17, 12}) {
    write("tile.grd", tile(nx, 40, 1));
    ASSERT_EQ(run(slope_request()).status, 0) << nx;
    EXPECT_EQ(points_file().size(), 2u) << nx;
  }
}

TEST_F(SpectralSlope, StepEvaluatesEveryStepthRowFromTheWindowEdge) {
  TestGrid g = tile(48, 48, 1);
  write("tile.grd", g);
  TransformRequest q = slope_request(4);
  ASSERT_EQ(run(q).status, 0);
  const auto pts = points_of(points_file());
  ASSERT_FALSE(pts.empty());
  const int32_t ey = 3 * q.padding + 1;
  std::set<double> ys;
  for (const Point& p : pts) {
    // Padded centre row y = r + ey with p.y = y0 + (r - 0.5) dy.
    const int32_t r = static_cast<int32_t>(std::lround((p.y - g.y0) / g.dy + 0.5));
    EXPECT_EQ((r + ey - kSlopeN / 2) % 4, 0) << p.y;
    ys.insert(p.y);
  }
  EXPECT_GE(ys.size(), 8u);
}

}  // namespace
