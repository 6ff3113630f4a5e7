#include "modelling/mt2d/site_fields.h"

#include <algorithm>
#include <cmath>

#include "modelling/mt2d/single_complex.h"

namespace qel::mt2d {

namespace {

using cfloat = std::complex<float>;

constexpr float kTieBreak = 1.0e-5F;
// Thickness taken for the row above a node on the top row of the mesh.
constexpr float kTopRowAbove = 100.0F;

int32_t air_code(const MtStorage& s) { return s.NFIXR + s.NMPAR + 1; }

}  // namespace

cfloat quad_derivative(cfloat fa, cfloat fc, cfloat fb, float h1, float h2, int32_t s) {
  const float d = (h1 + h2) * h1 * h2;
  const cfloat b = (h1 * h1 * (fb - fc) - h2 * h2 * (fa - fc)) / d;
  const cfloat a = (h1 * (fb - fc) + h2 * (fa - fc)) / d;
  if (s < 0) return b - 2.0F * h1 * a;
  if (s == 0) return b;
  return b + 2.0F * h2 * a;
}

float surface_angle(const MtStorage& s, const SolverStorage& w, int32_t j, int32_t r) {
  (void)w;
  const int32_t air = air_code(s);
  // Above the top node row there is only air.
  auto earth = [&](int32_t row, int32_t tri, int32_t col) {
    if (row < 1) return false;
    const int32_t c = s.ICODE[row][tri][col];
    return c != 0 && c != air;
  };
  const bool ul_r = earth(r - 1, 4, j - 1), ul_b = earth(r - 1, 3, j - 1);
  const bool ur_l = earth(r - 1, 2, j), ur_b = earth(r - 1, 3, j);
  const bool ll_t = earth(r, 1, j - 1), ll_r = earth(r, 4, j - 1);
  const bool lr_l = earth(r, 2, j), lr_t = earth(r, 1, j);
  // A column of air to the bottom of the mesh has its node on the bottom row.
  const float hu = r == 1 ? kTopRowAbove : s.DZ[r - 1], hd = r < s.NODEZ ? s.DZ[r] : 0.0F;
  const float wl = s.DY[j - 1], wr = s.DY[j], e = kTieBreak;

  // Left vector: (up, across) from the node towards the ground on its left.
  float xl = hu, yl = -e * hu;
  if (ul_b && !ul_r) xl = hu, yl = -wl;
  if (!ul_b && ll_t) xl = e * wl, yl = -wl;
  bool last_step = false;
  if (ll_t)
    last_step = !ll_r;
  else if (ll_r)
    xl = -hd, yl = -wl;
  else
    last_step = true;
  if (last_step && lr_l) xl = -hd, yl = -e * hd;

  // Right vector, the mirror walk.
  float xr = hu, yr = e * hu;
  if (ur_b && !ur_l) xr = hu, yr = wr;
  if (!ur_b && lr_t) xr = e * wr, yr = wr;
  if (!lr_t && lr_l) xr = -hd, yr = wr;
  if (!lr_l && ll_r) xr = -hd, yr = e * hd;

  return (std::atan2(yl, xl) + std::atan2(yr, xr)) / 2.0F;
}

namespace {

void surface_fields(const MtStorage& s, const SolverStorage& w, int32_t j, const cfloat* fevec,
                    cfloat& surfn, cfloat& surft) {
  const int32_t air = air_code(s);
  const int32_t r = w.NZA + 1 + w.ITOP[j];
  const int32_t ns = w.NSURF[j], nz = w.NZACT;
  auto x = [&](int32_t n) { return fevec[n - 1]; };
  auto code = [&](int32_t row, int32_t tri, int32_t col) { return s.ICODE[row][tri][col]; };

  float theta = 0;
  int32_t idir = -1, ih = 0;
  const bool end_column = j == 1 || j == s.NODEY;
  if (!end_column) {
    theta = surface_angle(s, w, j, r);
    if (code(r, 1, j - 1) == 0) ih = 1;
    if (code(r, 1, j) == 0) ih = -1;
    if (r != 1) {
      if (code(r, 1, j - 1) == air) ih = -1;
      if (code(r, 1, j) == air) ih = 1;
      if (code(r - 1, 1, j - 1) == air || code(r - 1, 1, j) == air) idir = 1;
    }
  }
  // Nothing of the pass's mesh lies above its first row.
  if (idir == 1 && r - 1 < w.IZ1) idir = -1;

  // The side triangle next to the node line, and its cell column.
  const int32_t side_col = j == s.NODEY ? j - 1 : j;
  const int32_t side_tri = j == s.NODEY ? 4 : 2;
  const int32_t ra = idir == -1 ? r : r - 1;
  const int32_t rb = ra - idir;

  // Vertical derivative (z down), away from the air; three points only within one
  // material, where the quadratic is smooth.
  cfloat dz = 0;
  const bool rb_in_mesh = idir == -1 ? rb <= s.NODEZ - 1 : rb >= std::max(1, w.IZ1);
  const bool same_material = rb_in_mesh &&
                             code(ra, side_tri, side_col) == code(rb, side_tri, side_col) &&
                             code(ra, 3, side_col) == code(rb, 1, side_col);
  if (idir == -1) {
    if (r >= s.NODEZ)
      dz = 0;  // a column of air to the bottom has no ground below its node
    else if (same_material)
      dz = quad_derivative(x(ns), x(ns + 1), x(ns + 2), s.DZ[r], s.DZ[r + 1], -1);
    else
      dz = (x(ns + 1) - x(ns)) / s.DZ[r];
  } else {
    if (same_material)
      dz = quad_derivative(x(ns - 2), x(ns - 1), x(ns), s.DZ[r - 2], s.DZ[r - 1], 1);
    else
      dz = (x(ns) - x(ns - 1)) / s.DZ[r - 1];
  }

  // Horizontal derivative (y to the right), inner columns only.
  cfloat dy = 0;
  if (!end_column) {
    const int32_t facing = idir == -1 ? 1 : 3;
    if (ih == 0) {
      dy = quad_derivative(x(ns - nz), x(ns), x(ns + nz), s.DY[j - 1], s.DY[j], 0);
    } else if (ih == 1) {
      if (j + 1 <= s.NODEY - 1 && code(ra, facing, j) == code(ra, facing, j + 1))
        dy = quad_derivative(x(ns), x(ns + nz), x(ns + 2 * nz), s.DY[j], s.DY[j + 1], -1);
      else
        dy = (x(ns + nz) - x(ns)) / s.DY[j];
    } else {
      if (j - 2 >= 1 && code(ra, facing, j - 1) == code(ra, facing, j - 2))
        dy = quad_derivative(x(ns - 2 * nz), x(ns - nz), x(ns), s.DY[j - 2], s.DY[j - 1], 1);
      else
        dy = (x(ns) - x(ns - nz)) / s.DY[j - 1];
    }
  }

  if (s.MTMODE == kTeOnly) {
    const cfloat i_over_omu(0.0F, 1.0F / w.OMU);
    surft = w.HPRIM[r] + i_over_omu * dz;
    surfn = -i_over_omu * dy;
    return;
  }
  const float sn = std::sin(theta), c = std::cos(theta);
  const cfloat g = w.YPRIM[ra] * w.HPRIM[r] + dz;
  const cfloat y(w.CSIG[ra][side_tri][side_col], w.OEPS);
  surft = divide(c * g - sn * dy, y);
  surfn = divide(-(sn * g + c * dy), y);
}

}  // namespace

void site_fields(const MtStorage& s, SolverStorage& w, int32_t j, const cfloat* fevec) {
  surface_fields(s, w, j, fevec, w.SURFN[j], w.SURFT[j]);
}

void site_fields_old(const MtStorage& s, SolverStorage& w, int32_t j, int32_t flag,
                     const cfloat* fevec) {
  cfloat n, t;
  surface_fields(s, w, j, fevec, n, t);
  if (flag != 0) return;
  w.SURFN[j] = n;
  w.SURFT[j] = t;
}

}  // namespace qel::mt2d
