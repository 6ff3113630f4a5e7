#include "modelling/mt2d/fem_solve.h"

#include <array>
#include <vector>

#include "modelling/mt2d/band_solve.h"
#include "modelling/mt2d/layered_earth.h"
#include "modelling/mt2d/single_complex.h"

namespace qel::mt2d {

namespace {

using cfloat = std::complex<float>;

// Primary values a cell row needs: at the triangle centroids (top, side, bottom) and, in
// a TM pass, the across-strike field at the top, quarter, three-quarter and bottom depths.
struct RowPrimary {
  std::array<cfloat, 5> centroid{};  // by triangle 1..4
  cfloat e0, e1, e3, e4;
};

enum Corner { TL = 0, BL = 1, TR = 2, BR = 3, C = 4 };
// The triangles meeting at each corner: the top or bottom one first, then the side one.
constexpr int32_t kCornerTriangles[4][2] = {{1, 2}, {3, 2}, {1, 4}, {3, 4}};

float left_edge_resistivity(const SolverStorage& w, float zm) {
  if (w.NLAYL == 1) return zm >= 0 ? w.RHOL[1] : w.RHOAIR;
  int32_t l = 1;
  for (int32_t k = 1; k < w.NLAYL; ++k)
    if (w.DEPL[k] < zm) ++l;
  if (zm < 0 && l == 1) return w.RHOAIR;
  return w.RHOL[l];
}

}  // namespace

void mt2d_fem_assemble(const MtStorage& s, SolverStorage& w, cfloat* amat, cfloat* bvec) {
  const bool te = s.MTMODE == kTeOnly;
  const cfloat i_unit(0.0F, 1.0F);
  LayeredEarth earth;
  earth.set_up(w.NLAYL, w.DEPL.data(), w.RHOL.data(), w.RHOAIR, w.OMU, w.OEPS);
  auto e_at = [&](float z) { return earth.field(z, FieldKind::Electric); };
  auto h_at = [&](float z) { return earth.field(z, FieldKind::Magnetic); };
  // The field solved for: E in TE; in TM the along-strike magnetic field, -H.
  auto solved_at = [&](float z) { return te ? e_at(z) : -h_at(z); };

  const float surface = w.ZROW[w.IZTOPL];
  std::vector<RowPrimary> rows(static_cast<size_t>(s.NODEZ) + 1);
  for (int32_t i = w.IZ1; i < s.NODEZ; ++i) {
    const float b = s.DZ[i], z = w.ZROW[i] - surface;
    w.YPRIM[i] = cfloat(1.0F / left_edge_resistivity(w, z + b / 2), w.OEPS);
    RowPrimary& r = rows[static_cast<size_t>(i)];
    r.centroid[1] = solved_at(z + b / 6);
    r.centroid[2] = r.centroid[4] = solved_at(z + b / 2);
    r.centroid[3] = solved_at(z + 5 * b / 6);
    if (!te) {
      r.e0 = e_at(z);
      r.e1 = e_at(z + b / 4);
      r.e3 = e_at(z + 3 * b / 4);
      r.e4 = e_at(z + b);
    }
  }
  for (int32_t i = w.IZ1; i <= s.NODEZ; ++i) {
    const float z = w.ZROW[i] - surface;
    w.EPRIM[i] = solved_at(z);
    w.HPRIM[i] = te ? h_at(z) : e_at(z);
  }

  const int32_t nz = w.NZACT;
  const size_t n_eq = static_cast<size_t>(s.NODEY) * static_cast<size_t>(nz);
  auto at = [&](int32_t n, int32_t d) -> cfloat& {
    return amat[static_cast<size_t>(n - 1) + static_cast<size_t>(d) * kBandRows];
  };
  for (int32_t d = 0; d <= nz + 1; ++d) std::fill_n(&at(1, d), n_eq, cfloat(0));
  std::fill_n(bvec, n_eq, cfloat(0));

  for (int32_t k = 1; k < s.NODEY; ++k)
    for (int32_t h = w.IZ1; h < s.NODEZ; ++h) {
      const float a = s.DY[k], b = s.DZ[h];
      const float au = b / (2 * a), av = a / (2 * b), m = a * b / 48;
      const RowPrimary& row = rows[static_cast<size_t>(h)];
      std::array<cfloat, 5> A{}, B{}, S{}, c{};
      for (int32_t t = 1; t <= 4; ++t) {
        const cfloat y(w.CSIG[h][t][k], w.OEPS);
        if (te) {
          A[t] = cfloat(0.0F, -1.0F / w.OMU);
          B[t] = -y;
          S[t] = (y - w.YPRIM[h]) * row.centroid[t];
        } else {
          A[t] = divide(cfloat(1.0F), y);
          B[t] = cfloat(0.0F, -w.OMU);
          c[t] = 1.0F - divide(w.YPRIM[h], y);
          S[t] = c[t] * i_unit * w.OMU * row.centroid[t];
        }
      }
      std::array<std::array<cfloat, 5>, 5> K{};
      std::array<cfloat, 5> f{};
      for (int32_t corner = TL; corner <= BR; ++corner) {
        const int32_t p = kCornerTriangles[corner][0], q = kCornerTriangles[corner][1];
        K[corner][corner] = -(au + av) / 2 * (A[p] + A[q]) + 2 * m * (B[p] + B[q]);
        K[corner][C] = K[C][corner] = av * A[p] + au * A[q] + m * (B[p] + B[q]);
        f[corner] = 4 * m * (S[p] + S[q]);
      }
      auto couple = [&](int32_t i, int32_t j, cfloat v) { K[i][j] = K[j][i] = v; };
      couple(TL, TR, (au - av) / 2 * A[1] + m * B[1]);
      couple(BL, BR, (au - av) / 2 * A[3] + m * B[3]);
      couple(TL, BL, -(au - av) / 2 * A[2] + m * B[2]);
      couple(TR, BR, -(au - av) / 2 * A[4] + m * B[4]);
      K[C][C] = 2.0F * (m * (B[1] + B[2] + B[3] + B[4]) - av * (A[1] + A[3]) - au * (A[2] + A[4]));
      f[C] = 4 * m * (S[1] + S[2] + S[3] + S[4]);
      if (!te) {
        const cfloat top = c[1] * (2.0F * row.e0 - row.e1),
                     bottom = c[3] * (2.0F * row.e4 - row.e3);
        const float quarter = a / 4;
        f[TL] += quarter * (top + c[2] * row.e1);
        f[BL] += quarter * (-c[2] * row.e3 - bottom);
        f[TR] += quarter * (top + c[4] * row.e1);
        f[BR] += quarter * (-bottom - c[4] * row.e3);
        f[C] += quarter *
                (-(2.0F * c[1] - c[2] - c[4]) * row.e1 - (c[2] - 2.0F * c[3] + c[4]) * row.e3);
      }
      // Condense the centre out.
      std::array<cfloat, 4> g{};
      for (int32_t j = TL; j <= BR; ++j) g[j] = divide(K[j][C], K[C][C]);
      for (int32_t i = TL; i <= BR; ++i) {
        for (int32_t j = TL; j <= BR; ++j) K[i][j] -= K[i][C] * g[j];
        f[i] -= g[i] * f[C];
      }

      const int32_t tl = (k - 1) * nz + (h - w.IZ1 + 1);
      const std::array<int32_t, 4> node{tl, tl + 1, tl + nz, tl + nz + 1};
      for (int32_t i = TL; i <= BR; ++i) {
        bvec[node[i] - 1] += f[i];
        for (int32_t j = TL; j <= BR; ++j)
          if (node[j] >= node[i]) at(node[i], node[j] - node[i]) += K[i][j];
      }
    }

  if (!te) {
    // The secondary field vanishes at the top of the earth mesh.
    const std::array<int32_t, 4> band{1, nz - 1, nz, nz + 1};
    for (int32_t j = 1; j <= s.NODEY; ++j) {
      const int32_t n = (j - 1) * nz + 1;
      at(n, 0) = 1;
      for (int32_t d : band) {
        if (d < 1) continue;
        if (n + d <= static_cast<int32_t>(n_eq)) at(n, d) = 0;
        if (n - d >= 1) at(n - d, d) = 0;
      }
      bvec[n - 1] = 0;
    }
  }
}

void mt2d_fem_solve(const MtStorage& s, SolverStorage& w, cfloat* amat, cfloat* bvec) {
  mt2d_fem_assemble(s, w, amat, bvec);
  band_solve(s.NODEY * w.NZACT, w.NZACT + 2, amat, bvec);
}

}  // namespace qel::mt2d
