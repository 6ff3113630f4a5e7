#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "modelling/mt2d/band_solve.h"
#include "modelling/mt2d/fem_solve.h"
#include "modelling/mt2d/mesh_preparation.h"
#include "modelling/mt2d/mt_storage.h"
#include "modelling/mt2d/solver_storage.h"

namespace {

namespace mt = qel::mt2d;
using cf = std::complex<float>;
using cd = std::complex<double>;

// A random complex-symmetric, diagonally dominant band system; the solution is checked by
// its residual against the matrix as built, in double precision.
double band_residual(int32_t n, int32_t nb, bool imaginary_couplings, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-1.0F, 1.0F);
  std::vector<cf> a(static_cast<size_t>(mt::kBandRows) * mt::kBandColumns);
  auto at = [&](int32_t i, int32_t d) -> cf& {
    return a[static_cast<size_t>(i - 1) + static_cast<size_t>(d) * mt::kBandRows];
  };
  std::vector<cf> b(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i) {
    at(i, 0) = cf(static_cast<float>(2 * nb) + u(rng), u(rng));
    for (int32_t d = 1; d < nb && i + d <= n; ++d)
      at(i, d) =
          imaginary_couplings ? cf(0.0F, u(rng)) : cf(u(rng) + (u(rng) > 0 ? 0.1F : -0.1F), u(rng));
    b[static_cast<size_t>(i - 1)] = cf(u(rng), u(rng));
  }
  const std::vector<cf> a0 = a, b0 = b;
  mt::band_solve(n, nb, a.data(), b.data());
  double worst = 0, scale = 0;
  for (int32_t i = 1; i <= n; ++i) {
    cd r = -cd(b0[static_cast<size_t>(i - 1)]);
    for (int32_t j = std::max(1, i - nb + 1); j <= std::min(n, i + nb - 1); ++j) {
      const cf aij =
          j >= i ? a0[static_cast<size_t>(i - 1) + static_cast<size_t>(j - i) * mt::kBandRows]
                 : a0[static_cast<size_t>(j - 1) + static_cast<size_t>(i - j) * mt::kBandRows];
      r += cd(aij) * cd(b[static_cast<size_t>(j - 1)]);
    }
    worst = std::max(worst, std::abs(r));
    scale = std::max(scale, std::abs(cd(b0[static_cast<size_t>(i - 1)])));
  }
  return worst / scale;
}

TEST(Mt2dFemSolve, BandSolveMatchesTheSystem) {
  EXPECT_LT(band_residual(2000, 12, false, 7), 1e-5);
  // Purely imaginary couplings (as the TE stiffness gives) are couplings all the same.
  EXPECT_LT(band_residual(500, 6, true, 11), 1e-5);
}

struct Pass {
  int32_t mode;
  std::vector<std::string> rows;  // codes by cell row, top first
};

// A laterally uniform earth of layered codes under the prepared mesh; returns the largest
// secondary field relative to the largest primary value.
double uniform_secondary(mt::MtStorage& s, mt::SolverStorage& w, const Pass& pass,
                         std::vector<cf>& a, std::vector<cf>& b) {
  s = mt::MtStorage{};
  s.NODEY = 6;
  const int32_t nrow = static_cast<int32_t>(pass.rows.size());
  s.NODEZ = nrow + 1;
  for (int32_t c = 1; c < s.NODEY; ++c) s.DY[c] = 200.0F * static_cast<float>(c);
  for (int32_t r = 1; r <= nrow; ++r) {
    s.DZ[r] = 20.0F * static_cast<float>(r);
    for (int32_t t = 1; t <= 4; ++t)
      for (int32_t c = 1; c < s.NODEY; ++c)
        s.icode(r, t, c) = pass.rows[static_cast<size_t>(r - 1)][0] - '0';
  }
  s.NFIXR = 3;
  s.FIXRES[1] = 100;
  s.FIXRES[2] = 10;
  s.FIXRES[3] = 1000;
  s.MTMODE = mt::kBothModes;
  mt::prepare_solver_mesh(s, w);
  s.MTMODE = pass.mode;
  w.IZ1 = pass.mode == mt::kTeOnly ? 1 : w.NZA + 1;
  w.NZACT = s.NODEZ - w.IZ1 + 1;
  const float omega = 2 * mt::kPi * 10.0F;
  w.OMEGA = omega;
  w.OMU = omega * mt::kMu0;
  w.OEPS = omega * mt::kEps0;
  mt::mt2d_fem_solve(s, w, a.data(), b.data());
  double secondary = 0, primary = 0;
  for (int32_t n = 0; n < s.NODEY * w.NZACT; ++n)
    secondary = std::max(secondary, double(std::abs(b[static_cast<size_t>(n)])));
  for (int32_t i = w.IZ1; i <= s.NODEZ; ++i)
    primary = std::max(primary, double(std::abs(w.EPRIM[i])));
  return secondary / primary;
}

TEST(Mt2dFemSolve, LaterallyUniformEarthHasNoSecondaryField) {
  std::vector<cf> a(static_cast<size_t>(mt::kBandRows) * mt::kBandColumns), b(mt::kBandRows);
  mt::MtStorage s;
  mt::SolverStorage w;
  const Pass passes[] = {{mt::kTeOnly, {"1", "1", "1", "1", "1", "1"}},
                         {mt::kTmOnly, {"1", "1", "1", "1", "1", "1"}},
                         {mt::kTeOnly, {"0", "1", "1", "2", "2", "3", "3"}},
                         {mt::kTmOnly, {"1", "2", "2", "3", "3", "3"}}};
  for (const Pass& p : passes) {
    EXPECT_LT(uniform_secondary(s, w, p, a, b), 1e-6) << p.mode << " " << p.rows.size();
  }
}

TEST(Mt2dFemSolve, SecondaryFieldCorrectsAWrongPrimary) {
  // A 100 ohm-m half-space solved over the primary field of a 30 ohm-m one: the total
  // field along strike must still decay as the 100 ohm-m plane wave does.
  std::vector<cf> a(static_cast<size_t>(mt::kBandRows) * mt::kBandColumns), b(mt::kBandRows);
  mt::MtStorage s;
  mt::SolverStorage w;
  s.NODEY = 6;
  s.NODEZ = 54;
  for (int32_t c = 1; c < s.NODEY; ++c) s.DY[c] = 500.0F;
  for (int32_t r = 1; r < s.NODEZ; ++r) {
    s.DZ[r] = 10.0F * std::pow(1.1F, static_cast<float>(r - 1));
    for (int32_t t = 1; t <= 4; ++t)
      for (int32_t c = 1; c < s.NODEY; ++c) s.icode(r, t, c) = 1;
  }
  s.NFIXR = 1;
  s.FIXRES[1] = 100;
  s.MTMODE = mt::kTmOnly;
  mt::prepare_solver_mesh(s, w);
  w.RHOL[1] = 30;
  w.IZ1 = 1;
  w.NZACT = s.NODEZ;
  const double hz = 100;
  w.OMEGA = static_cast<float>(2 * M_PI * hz);
  w.OMU = w.OMEGA * mt::kMu0;
  w.OEPS = w.OMEGA * mt::kEps0;
  mt::mt2d_fem_solve(s, w, a.data(), b.data());
  const cd k = std::sqrt(cd(0, -1) * double(w.OMU) / 100.0);
  const int32_t column = 3;
  auto total = [&](int32_t i) {
    return cd(w.EPRIM[i]) + cd(b[static_cast<size_t>((column - 1) * w.NZACT + i - 1)]);
  };
  const cd top = total(1);
  double worst = 0;
  int32_t checked = 0;
  for (int32_t i = 1; i <= s.NODEZ && w.ZROW[i] <= 1500.0F; ++i, ++checked)
    worst = std::max(worst, std::abs(total(i) / top - std::exp(cd(0, -1) * k * double(w.ZROW[i]))));
  EXPECT_GT(checked, 20);
  EXPECT_LT(worst, 0.01);
  // The secondary field is not small: the primary alone is plainly wrong.
  EXPECT_GT(std::abs(cd(b[static_cast<size_t>((column - 1) * w.NZACT + 20)])),
            0.05 * std::abs(top));
}

TEST(Mt2dFemSolve, TmPassFixesTheTopOfTheEarth) {
  std::vector<cf> a(static_cast<size_t>(mt::kBandRows) * mt::kBandColumns), b(mt::kBandRows);
  mt::MtStorage s;
  mt::SolverStorage w;
  uniform_secondary(s, w, {mt::kTmOnly, {"1", "2", "3"}}, a, b);
  s.FIXRES[2] = 5;  // a contrast the left-edge model does not see
  mt::prepare_rows(s, w, 3);
  for (int32_t c = 3; c < s.NODEY; ++c) w.csig(w.NZA + 2, 2, c) = 1.0F;
  mt::mt2d_fem_assemble(s, w, a.data(), b.data());
  const int32_t nz = w.NZACT;
  auto at = [&](int32_t n, int32_t d) {
    return a[static_cast<size_t>(n - 1) + static_cast<size_t>(d) * mt::kBandRows];
  };
  for (int32_t j = 1; j <= s.NODEY; ++j) {
    const int32_t n = (j - 1) * nz + 1;
    EXPECT_EQ(at(n, 0), cf(1.0F)) << j;
    for (int32_t d : {1, nz - 1, nz, nz + 1}) {
      if (n + d <= s.NODEY * nz) {
        EXPECT_EQ(at(n, d), cf(0.0F)) << j << " " << d;
      }
      if (n - d >= 1) {
        EXPECT_EQ(at(n - d, d), cf(0.0F)) << j << " " << d;
      }
    }
    EXPECT_EQ(b[static_cast<size_t>(n - 1)], cf(0.0F)) << j;
  }
  // The nodes below do carry couplings and sources.
  EXPECT_NE(at(2, 1), cf(0.0F));
}

}  // namespace
