#include "transforms/fft/direct_dft.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace qel::transforms {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

size_t at(int32_t nx, int32_t i, int32_t j) {
  return static_cast<size_t>(i) + static_cast<size_t>(nx) * static_cast<size_t>(j);
}

// cos and sin of 2 pi (k - shift) / n for k = 0 .. n - 1, in single precision.
struct Table {
  std::vector<float> c, s;
  Table(int32_t n, int32_t shift) : c(static_cast<size_t>(n)), s(static_cast<size_t>(n)) {
    for (int32_t k = 0; k < n; ++k) {
      const double a = kTwoPi * (k - shift) / n;
      c[static_cast<size_t>(k)] = static_cast<float>(std::cos(a));
      s[static_cast<size_t>(k)] = static_cast<float>(std::sin(a));
    }
  }
};

// For every output (m, l): two single-precision sums over every input (n, k), in order,
// of `term` with the cosine and sine of the angle of their index products (plain, or of
// the indices shifted by half a width when `centred`; table angles shifted by (sx, sy)
// cells), handed to `done` with the output's index.
template <typename Term, typename Done>
void angle_sums(int32_t nx, int32_t ny, bool centred, int32_t sx, int32_t sy, Term term,
                Done done) {
  const int32_t hx = centred ? (nx - 1) / 2 + 1 : 0, hy = centred ? (ny - 1) / 2 + 1 : 0;
  const Table tx(nx, sx), ty(ny, sy);
  for (int32_t l = 0; l < ny; ++l)
    for (int32_t m = 0; m < nx; ++m) {
      float acc[2] = {0.0f, 0.0f};
      for (int32_t k = 0; k < ny; ++k)
        for (int32_t n = 0; n < nx; ++n) {
          const size_t px = static_cast<size_t>(((n + hx) * (m + hx)) % nx);
          const size_t py = static_cast<size_t>(((k + hy) * (l + hy)) % ny);
          const float c = tx.c[px] * ty.c[py] - tx.s[px] * ty.s[py];
          const float s = tx.s[px] * ty.c[py] + tx.c[px] * ty.s[py];
          term(acc, at(nx, n, k), c, s);
        }
      done(at(nx, m, l), acc);
    }
}

void complex_sum(int32_t nx, int32_t ny, const float* g, float* f, float sign, double scale) {
  angle_sums(
      nx, ny, false, 0, 0,
      [&](float* acc, size_t s, float c, float sn) {
        const float ss = sign * sn;
        acc[0] += g[2 * s] * c - g[2 * s + 1] * ss;
        acc[1] += g[2 * s] * ss + g[2 * s + 1] * c;
      },
      [&](size_t o, const float* acc) {
        f[2 * o] = static_cast<float>(acc[0] * scale);
        f[2 * o + 1] = static_cast<float>(acc[1] * scale);
      });
}

}  // namespace

void INVERSE_DFT_2D(int32_t nx, int32_t ny, const float* g, float* f) {
  complex_sum(nx, ny, g, f, 1.0f, 1.0 / (static_cast<double>(nx) * ny));
}

void FORWARD_DFT_2D(int32_t nx, int32_t ny, const float* g, float* f) {
  complex_sum(nx, ny, g, f, -1.0f, 1.0);
}

void INVERSE_DFT_REAL_PART(int32_t nx, int32_t ny, const float* re, const float* im, float* out) {
  const double scale = 1.0 / (static_cast<double>(nx) * ny);
  angle_sums(
      nx, ny, false, 0, 0,
      [&](float* acc, size_t s, float c, float sn) { acc[0] += re[s] * c - im[s] * sn; },
      [&](size_t o, const float* acc) { out[o] = static_cast<float>(acc[0] * scale); });
}

void CENTRED_INVERSE_DFT_REAL(int32_t nx, int32_t ny, float* out, const float* re,
                              const float* im) {
  const double scale = 1.0 / (static_cast<double>(nx) * ny);
  angle_sums(
      nx, ny, true, 0, 0,
      [&](float* acc, size_t s, float c, float sn) { acc[0] += re[s] * c + im[s] * sn; },
      [&](size_t o, const float* acc) { out[o] = static_cast<float>(acc[0] * scale); });
}

void CENTRED_FORWARD_DFT_REAL(int32_t nx, int32_t ny, const float* f, float* re, float* im) {
  angle_sums(
      nx, ny, true, (nx - 1) / 2, (ny - 1) / 2,
      [&](float* acc, size_t s, float c, float sn) {
        acc[0] += f[s] * c;
        acc[1] -= f[s] * sn;
      },
      [&](size_t o, const float* acc) {
        re[o] = acc[0];
        im[o] = acc[1];
      });
}

}  // namespace qel::transforms
