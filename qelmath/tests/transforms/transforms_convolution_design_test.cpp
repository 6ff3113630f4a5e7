// Convolution kernels designed from the wavenumber operators, through the exported
// routine and the design routines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "qelmath/qel_filter_design.h"
#include "transforms/design/convolution_design.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/fft/direct_dft.h"
#include "transforms/fft/wavenumber_operators.h"

namespace {

using namespace qel::transforms;

struct Design {
  int32_t code = 101, i1 = 0, i2 = 0;
  float r1 = 0, r2 = 0, r3 = 0, direction = 0;
  double dx = 1, dy = 1;
  int32_t nx = 5, ny = 5;
};

int32_t calc(const Design& d, std::vector<float>& c) {
  const float zero = 0.0f;
  int32_t status = 12345;
  CALC_FILTER_COEFFICIENTS(&d.code, &d.i1, &d.i2, &zero, &zero, &d.r1, &d.r2, &d.r3, &d.dx, &d.dy,
                           &d.direction, &d.nx, &d.ny, c.data(), &status);
  return status;
}

bool unit_impulse(const std::vector<float>& c, size_t count, size_t centre) {
  for (size_t k = 0; k < count; ++k)
    if (std::fabs(c[k] - (k == centre ? 1.0f : 0.0f)) > 1e-6f) return false;
  return true;
}

TEST(ConvolutionDesign, QuadrantSizesImpulsesAndStatuses) {
  // nx 8 and ny 5 below code 200: 4 x 3 weights, nothing past them.
  std::vector<float> c(40, 99.0f);
  Design d;
  d.nx = 8;
  d.r1 = 1.0f;
  ASSERT_EQ(calc(d, c), 0);
  for (size_t k = 0; k < 40; ++k) EXPECT_EQ(c[k] == 99.0f, k >= 12) << k;
  EXPECT_NEAR(quadrant_full_sum(4, 3, c.data()), 1.0, 1e-5);  // continuation keeps the mean

  struct Case {
    const char* what;
    int32_t code;
    float r1;
    int32_t nx;
    int32_t status;
  };
  const Case cases[] = {{"continuation by 0", 101, 0.0f, 5, 0},
                        {"horizontal gradient", 110, 0.0f, 5, 0},
                        {"no kernel", 108, 0.0f, 5, -3002},
                        {"below the catalogue", 99, 0.0f, 5, -3001}};
  for (const Case& k : cases) {
    std::vector<float> q(9, 99.0f);
    Design e;
    e.code = k.code;
    e.r1 = k.r1;
    EXPECT_EQ(calc(e, q), k.status) << k.what;
    EXPECT_TRUE(unit_impulse(q, 9, 0)) << k.what;
  }
  // A code of 200 and above without a complex operator: all-pass, only the centre.
  std::vector<float> g(25, 99.0f);
  Design e;
  e.code = 205;
  testing::internal::CaptureStderr();
  EXPECT_EQ(calc(e, g), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(unit_impulse(g, 25, 12));
}

TEST(ConvolutionDesign, SmoothingAndLineAverageKernels) {
  std::vector<float> c(9);
  Design d;
  d.code = 100;
  d.nx = d.ny = 1;
  d.i1 = 1;
  ASSERT_EQ(calc(d, c), 0);
  EXPECT_FLOAT_EQ(c[0], 1.0f);
  d.i2 = 1;
  ASSERT_EQ(calc(d, c), 0);
  EXPECT_FLOAT_EQ(c[0], 0.0f);

  for (int32_t window = 0; window <= 4; ++window) {
    std::vector<float> plain(9), residual(9), other(9);
    Design s;
    s.code = 100;
    s.i1 = window;
    ASSERT_EQ(calc(s, plain), 0);
    EXPECT_NEAR(quadrant_full_sum(3, 3, plain.data()), 1.0, 1e-6) << window;
    s.i2 = 1;
    ASSERT_EQ(calc(s, residual), 0);
    EXPECT_NEAR(quadrant_full_sum(3, 3, residual.data()), 0.0, 1e-6) << window;
    s.i2 = 2;
    ASSERT_EQ(calc(s, other), 0);
    EXPECT_EQ(other, plain) << window;
  }

  // Impulse plus box average minus the line average through the centre.
  const float box = 1.0f / 25.0f, line = 1.0f / 5.0f;
  for (const float r3 : {0.0f, 1.0f}) {
    std::vector<float> q(9);
    Design s;
    s.code = 115;
    s.r3 = r3;
    ASSERT_EQ(calc(s, q), 0);
    for (int32_t j = 0; j < 3; ++j)
      for (int32_t i = 0; i < 3; ++i) {
        const bool on_line = r3 == 0.0f ? i == 0 : j == 0;
        const float want = box - (on_line ? line : 0.0f) + (i == 0 && j == 0 ? 1.0f : 0.0f);
        EXPECT_NEAR(q[static_cast<size_t>(i + 3 * j)], want, 1e-6) << r3 << " " << i << j;
      }
  }
}

TEST(ConvolutionDesign, FrequencySamplesAreReproducedExactly) {
  // The length-7 transform of the mirrored kernel is the operator at i / 7.
  std::vector<float> c(16);
  Design d;
  d.r1 = 2.0f;
  d.nx = d.ny = 7;
  ASSERT_EQ(calc(d, c), 0);
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t i = 0; i < 4; ++i) {
      double h = 0.0;
      for (int32_t b = -3; b <= 3; ++b)
        for (int32_t a = -3; a <= 3; ++a)
          h += c[static_cast<size_t>(std::abs(a) + 4 * std::abs(b))] *
               std::cos(2 * M_PI * (a * i + b * j) / 7.0);
      const double want =
          CONTINUATION_RESPONSE(static_cast<float>(i) / 7.0f, static_cast<float>(j) / 7.0f);
      EXPECT_NEAR(h, want, 1e-6) << i << " " << j;
    }
}

// The kernel correlated with a sampled wave: sum over offsets of c(d) w(x + d).
double correlate_wave(const std::vector<float>& c, int32_t nx, int32_t ny, double fx, double fy,
                      bool sine) {
  const int32_t hx = (nx - 1) / 2, hy = (ny - 1) / 2;
  double sum = 0.0;
  for (int32_t j = 0; j < ny; ++j)
    for (int32_t i = 0; i < nx; ++i) {
      const double t = 2 * M_PI * (fx * (i - hx) + fy * (j - hy));
      sum += c[static_cast<size_t>(i + nx * j)] * (sine ? std::sin(t) : std::cos(t));
    }
  return sum;
}

TEST(ConvolutionDesign, GeneralKernelActsAsTheOperatorOnSampledWaves) {
  // The derivative along x (direction 90, first order) on waves at the sampled
  // frequencies m / 9: cos(2 pi f x) becomes -2 pi f sin(2 pi f x), read at x = 0 from the
  // sine part: the correlation of the kernel with sin gives d/dx of cos at 0 as -2 pi f.
  Design d;
  d.code = 204;
  d.r1 = 1.0f;
  d.direction = 90.0f;
  d.nx = d.ny = 9;
  std::vector<float> c(81);
  testing::internal::CaptureStderr();
  ASSERT_EQ(calc(d, c), 0);
  testing::internal::GetCapturedStderr();
  for (int32_t m = 0; m <= 4; ++m) {
    const double f = m / 9.0;
    double re = 0, im = 0;
    DIRECTIONAL_DERIVATIVE_RESPONSE(f, 0.0, re, im);
    // A wave exp(2 pi i f x) is multiplied by H(f) = re + i im: its cosine part gives
    // re cos - im sin, so at x = 0 the kernel applied to cos gives re and to sin gives im.
    EXPECT_NEAR(correlate_wave(c, 9, 9, f, 0.0, false), re, 1e-5) << m;
    EXPECT_NEAR(correlate_wave(c, 9, 9, f, 0.0, true), im, 1e-5) << m;
  }
  // Widths 1 and 2 design without dividing by zero.
  for (const int32_t n : {1, 2}) {
    Design w = d;
    w.nx = w.ny = n;
    std::vector<float> k(4, 0.0f);
    testing::internal::CaptureStderr();
    EXPECT_EQ(calc(w, k), 0);
    testing::internal::GetCapturedStderr();
    for (float v : k) EXPECT_TRUE(std::isfinite(v)) << n;
  }
}

TEST(ConvolutionDesign, GeneralDesignListsOnTheErrorStreamWithoutALog) {
  Design d;
  d.code = 101;  // sampled by the general design only when asked directly
  filter_parameters().CODE = 101;
  filter_parameters().RPARAM[0] = 0.0f;
  filter_parameters().LOG_HANDLE = 0;
  std::vector<float> c(9);
  testing::internal::CaptureStderr();
  EXPECT_EQ(DESIGN_GENERAL_FILTER(3, 3, c.data()), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string ones = "      1.0000      1.0000      1.0000\n";
  const std::string zeros = "      0.0000      0.0000      0.0000\n";
  EXPECT_EQ(err, "frequency response\n" + ones + ones + ones + "\n" + zeros + zeros + zeros +
                     "\n\nAsymmetric Filter coefficients:\n" + zeros +
                     "      0.0000      1.0000      0.0000\n" + zeros + "\n");
}

TEST(DirectDft, RoundTripAndTheCentredSums) {
  const int32_t nx = 5, ny = 3;
  std::vector<float> g(2 * nx * ny), f(g.size()), back(g.size());
  for (size_t k = 0; k < g.size(); ++k) g[k] = static_cast<float>(std::sin(0.7 * k) + 0.1 * k);
  FORWARD_DFT_2D(nx, ny, g.data(), f.data());
  INVERSE_DFT_2D(nx, ny, f.data(), back.data());
  for (size_t k = 0; k < g.size(); ++k) EXPECT_NEAR(back[k], g[k], 1e-5) << k;

  std::vector<float> re(nx * ny), im(nx * ny), out(nx * ny);
  for (size_t k = 0; k < re.size(); ++k) {
    re[k] = g[2 * k];
    im[k] = g[2 * k + 1];
  }
  INVERSE_DFT_2D(nx, ny, g.data(), f.data());
  INVERSE_DFT_REAL_PART(nx, ny, re.data(), im.data(), out.data());
  for (size_t k = 0; k < out.size(); ++k) EXPECT_NEAR(out[k], f[2 * k], 1e-5) << k;

  // The centred sums against their definitions in double precision.
  const int32_t hx = 2, hy = 1;
  std::vector<float> cf(re.size()), cre(re.size()), cim(re.size());
  CENTRED_INVERSE_DFT_REAL(nx, ny, out.data(), re.data(), im.data());
  CENTRED_FORWARD_DFT_REAL(nx, ny, re.data(), cre.data(), cim.data());
  for (int32_t l = 0; l < ny; ++l)
    for (int32_t m = 0; m < nx; ++m) {
      double inv = 0, fr = 0, fi = 0;
      for (int32_t k = 0; k < ny; ++k)
        for (int32_t n = 0; n < nx; ++n) {
          const int32_t px = ((n + hx + 1) * (m + hx + 1)) % nx;
          const int32_t py = ((k + hy + 1) * (l + hy + 1)) % ny;
          const double t = 2 * M_PI * (double(px) / nx + double(py) / ny);
          const double t2 = 2 * M_PI * (double(px - hx) / nx + double(py - hy) / ny);
          const size_t s = static_cast<size_t>(n + nx * k);
          inv += re[s] * std::cos(t) + im[s] * std::sin(t);
          fr += re[s] * std::cos(t2);
          fi -= re[s] * std::sin(t2);
        }
      const size_t o = static_cast<size_t>(m + nx * l);
      EXPECT_NEAR(out[o], inv / (nx * ny), 1e-5);
      EXPECT_NEAR(cre[o], fr, 1e-4);
      EXPECT_NEAR(cim[o], fi, 1e-4);
    }
}

}  // namespace
