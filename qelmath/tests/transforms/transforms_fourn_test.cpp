// The exported in-memory FFT against direct sums and against a plain radix-2 transform
// with the layout, sign and scaling callers rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numeric>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "library/library_state.h"
#include "qelmath.h"
#include "transforms/fft/fft_plans.h"

namespace {

// A plain radix-2 transform of interleaved pairs, dimension 1 fastest: bit reversal, then
// butterflies with the twiddle factor advanced by the trigonometric recurrence in double
// precision. With float data it is the classic single-precision transform; with double
// data it serves as the accurate reference.
template <typename T>
void radix2_transform(std::vector<T>& data, const std::vector<int32_t>& nn, int32_t isign) {
  const auto d = [&](int64_t i) -> T& { return data[static_cast<size_t>(i - 1)]; };
  int64_t ntot = 1;
  for (int32_t n : nn) ntot *= n;
  int64_t nprev = 1;
  for (int32_t len : nn) {
    const int64_t n = len, nrem = ntot / (n * nprev);
    const int64_t ip1 = 2 * nprev, ip2 = ip1 * n, ip3 = ip2 * nrem;
    int64_t i2rev = 1;
    for (int64_t i2 = 1; i2 <= ip2; i2 += ip1) {
      if (i2 < i2rev) {
        for (int64_t i1 = i2; i1 <= i2 + ip1 - 2; i1 += 2) {
          for (int64_t i3 = i1; i3 <= ip3; i3 += ip2) {
            const int64_t i3rev = i2rev + i3 - i2;
            std::swap(d(i3), d(i3rev));
            std::swap(d(i3 + 1), d(i3rev + 1));
          }
        }
      }
      int64_t ibit = ip2 / 2;
      while (ibit >= ip1 && i2rev > ibit) {
        i2rev -= ibit;
        ibit /= 2;
      }
      i2rev += ibit;
    }
    for (int64_t ifp1 = ip1; ifp1 < ip2; ifp1 *= 2) {
      const int64_t ifp2 = 2 * ifp1;
      const double theta = isign * 6.28318530717959 / static_cast<double>(ifp2 / ip1);
      const double half = std::sin(0.5 * theta);
      const double wpr = -2.0 * half * half, wpi = std::sin(theta);
      double wr = 1.0, wi = 0.0;
      for (int64_t i3 = 1; i3 <= ifp1; i3 += ip1) {
        const T wrs = static_cast<T>(wr), wis = static_cast<T>(wi);
        for (int64_t i1 = i3; i1 <= i3 + ip1 - 2; i1 += 2) {
          for (int64_t k1 = i1; k1 <= ip3; k1 += ifp2) {
            const int64_t k2 = k1 + ifp1;
            const T tr = wrs * d(k2) - wis * d(k2 + 1);
            const T ti = wrs * d(k2 + 1) + wis * d(k2);
            d(k2) = d(k1) - tr;
            d(k2 + 1) = d(k1 + 1) - ti;
            d(k1) += tr;
            d(k1 + 1) += ti;
          }
        }
        const double w = wr;
        wr = wr * wpr - wi * wpi + wr;
        wi = wi * wpr + w * wpi + wi;
      }
    }
    nprev *= n;
  }
}

std::vector<float> random_pairs(size_t pairs, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<float> v(2 * pairs);
  for (float& x : v) x = u(gen);
  return v;
}

double rms_relative(const std::vector<float>& got, const std::vector<double>& want) {
  double diff = 0.0, norm = 0.0;
  for (size_t k = 0; k < got.size(); ++k) {
    diff += (got[k] - want[k]) * (got[k] - want[k]);
    norm += want[k] * want[k];
  }
  return std::sqrt(diff / norm);
}

void exported_fourn(std::vector<float>& data, std::vector<int32_t> nn, int32_t isign) {
  const int32_t ndim = static_cast<int32_t>(nn.size());
  FOURN(data.data(), &ndim, nn.data(), &isign);
}

class Fourn : public testing::Test {
 protected:
  void SetUp() override { qel::transforms::set_fft_planning_estimate(true); }
};

TEST_F(Fourn, SignAndLayoutOfAShortSequence) {
  struct Case {
    int32_t isign;
    std::vector<float> want;
  };
  const Case cases[] = {{1, {1, 0, 0, 1, -1, 0, 0, -1}}, {-1, {1, 0, 0, -1, -1, 0, 0, 1}}};
  for (const Case& k : cases) {
    std::vector<float> data{0, 0, 1, 0, 0, 0, 0, 0};
    exported_fourn(data, {4}, k.isign);
    for (size_t i = 0; i < data.size(); ++i) EXPECT_NEAR(data[i], k.want[i], 1e-6f) << k.isign;
  }
}

TEST_F(Fourn, NoDimensionsOrUnitLengthsLeaveTheDataAlone) {
  const std::vector<float> in = random_pairs(4, 1);
  for (const int32_t ndim : {0, -1}) {
    std::vector<float> data = in;
    const int32_t nn = 4, isign = 1;
    FOURN(data.data(), &ndim, &nn, &isign);
    EXPECT_EQ(data, in);
  }
  std::vector<float> one{3.0f, -2.0f};
  exported_fourn(one, {1}, 1);
  EXPECT_EQ(one, (std::vector<float>{3.0f, -2.0f}));
  // A length of 1 in the second dimension leaves the first dimension's transform.
  std::vector<float> flat = in, line = in;
  exported_fourn(flat, {4, 1}, -1);
  exported_fourn(line, {4}, -1);
  for (size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(flat[i], line[i], 1e-6f);
}

TEST_F(Fourn, ImpulseAtTheOriginGivesOnesEverywhere) {
  std::vector<float> data(2 * 8 * 4, 0.0f);
  data[0] = 1.0f;
  exported_fourn(data, {8, 4}, 1);
  for (size_t i = 0; i < data.size(); i += 2) {
    EXPECT_FLOAT_EQ(data[i], 1.0f);
    EXPECT_FLOAT_EQ(data[i + 1], 0.0f);
  }
}

TEST_F(Fourn, ThreeDimensionsEqualTheDirectSum) {
  const std::vector<int32_t> nn{4, 8, 2};
  const size_t n = 4 * 8 * 2;
  const std::vector<float> in = random_pairs(n, 7);
  for (const int32_t isign : {1, -1}) {
    std::vector<float> data = in;
    exported_fourn(data, nn, isign);
    for (int32_t f3 = 0; f3 < 2; ++f3) {
      for (int32_t f2 = 0; f2 < 8; ++f2) {
        for (int32_t f1 = 0; f1 < 4; ++f1) {
          std::complex<double> sum = 0.0;
          for (int32_t k3 = 0; k3 < 2; ++k3) {
            for (int32_t k2 = 0; k2 < 8; ++k2) {
              for (int32_t k1 = 0; k1 < 4; ++k1) {
                const size_t at = 2 * static_cast<size_t>(k1 + 4 * (k2 + 8 * k3));
                const double phase =
                    isign * 2.0 * M_PI * (k1 * f1 / 4.0 + k2 * f2 / 8.0 + k3 * f3 / 2.0);
                sum += std::complex<double>(in[at], in[at + 1]) *
                       std::complex<double>(std::cos(phase), std::sin(phase));
              }
            }
          }
          const size_t at = 2 * static_cast<size_t>(f1 + 4 * (f2 + 8 * f3));
          EXPECT_NEAR(data[at], sum.real(), 1e-5) << isign;
          EXPECT_NEAR(data[at + 1], sum.imag(), 1e-5) << isign;
        }
      }
    }
    // Forward then inverse: N times the input.
    exported_fourn(data, nn, -isign);
    for (size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(data[i], in[i] * n, 1e-4) << isign;
  }
}

TEST_F(Fourn, LargeGridsMatchTheReferenceTransforms) {
  for (const int32_t n : {256, 1024}) {
    const std::vector<int32_t> nn{n, n};
    const std::vector<float> in = random_pairs(static_cast<size_t>(n) * static_cast<size_t>(n), 11);
    for (const int32_t isign : {1, -1}) {
      std::vector<float> got = in;
      exported_fourn(got, nn, isign);
      std::vector<double> exact(in.begin(), in.end());
      radix2_transform(exact, nn, isign);
      std::vector<float> single = in;
      radix2_transform(single, nn, isign);
      std::vector<double> single_wide(single.begin(), single.end());
      EXPECT_LE(rms_relative(got, exact), 2e-6) << n << "/" << isign;
      EXPECT_LE(rms_relative(got, single_wide), 2e-6) << n << "/" << isign;
    }
  }
}

TEST_F(Fourn, RectangularGridKeepsDimensionOneFastest) {
  const std::vector<int32_t> nn{16, 4};
  const std::vector<float> in = random_pairs(64, 3);
  std::vector<float> got = in;
  exported_fourn(got, nn, 1);
  std::vector<double> exact(in.begin(), in.end());
  radix2_transform(exact, nn, 1);
  EXPECT_LE(rms_relative(got, exact), 2e-6);
}

TEST_F(Fourn, MisalignedArraysTransformAlike) {
  const std::vector<float> in = random_pairs(32 * 32, 5);
  std::vector<float> buffer(in.size() + 1);
  float* shifted = buffer.data() + 1;
  std::copy(in.begin(), in.end(), shifted);
  const int32_t ndim = 2, isign = -1;
  const int32_t nn[2] = {32, 32};
  FOURN(shifted, &ndim, nn, &isign);
  std::vector<double> exact(in.begin(), in.end());
  radix2_transform(exact, {32, 32}, -1);
  EXPECT_LE(rms_relative(std::vector<float>(shifted, shifted + in.size()), exact), 2e-6);
}

TEST_F(Fourn, EachShapeIsPlannedOnceAndSharedAcrossThreads) {
  std::vector<float> a = random_pairs(64 * 32, 9);
  exported_fourn(a, {64, 32}, 1);
  const int64_t plans = qel::transforms::fft_plan_count();
  exported_fourn(a, {64, 32}, 1);
  EXPECT_EQ(qel::transforms::fft_plan_count(), plans);

  // Callers on several threads: planning is serialised, running is not.
  const std::vector<float> in = random_pairs(128 * 64, 13);
  std::vector<double> exact(in.begin(), in.end());
  radix2_transform(exact, {128, 64}, 1);
  std::vector<std::vector<float>> outs(4, in);
  std::vector<std::thread> threads;
  for (auto& out : outs) threads.emplace_back([&out] { exported_fourn(out, {128, 64}, 1); });
  for (auto& t : threads) t.join();
  for (const auto& out : outs) EXPECT_LE(rms_relative(out, exact), 2e-6);
}

// The reset gives every plan back to FFTW; a shape used again is planned again, and a
// release while other threads transform waits for them instead of pulling plans away.
TEST_F(Fourn, ResetReleasesThePlansAndLaterTransformsPlanAgain) {
  const std::vector<float> in = random_pairs(64 * 32, 17);
  std::vector<double> exact(in.begin(), in.end());
  radix2_transform(exact, {64, 32}, 1);
  std::vector<float> first = in;
  exported_fourn(first, {64, 32}, 1);
  ASSERT_GT(qel::transforms::fft_plan_count(), 0);
  qel::reset_library_state();
  qel::transforms::set_fft_planning_estimate(true);
  EXPECT_EQ(qel::transforms::fft_plan_count(), 0);

  std::vector<std::vector<float>> outs(3, in);
  std::vector<std::thread> threads;
  for (auto& out : outs)
    threads.emplace_back([&out, &in] {
      for (int round = 0; round < 20; ++round) {
        out = in;
        exported_fourn(out, {64, 32}, 1);
      }
    });
  for (int round = 0; round < 20; ++round) qel::transforms::release_fft_plans();
  for (auto& t : threads) t.join();
  for (const auto& out : outs) EXPECT_LE(rms_relative(out, exact), 2e-6);
  EXPECT_LE(qel::transforms::fft_plan_count(), 1);
}

}  // namespace
