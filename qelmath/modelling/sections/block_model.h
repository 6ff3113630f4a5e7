// A three-dimensional block model as the section and interpolation routines receive it:
// cell boundaries and centres along x, y (increasing) and the vertical (decreasing
// elevations, layer 1 on top), one value per cell and the padding cells at each end.
// Indices are 1-based, as callers pass and receive them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace qel::sections {

inline constexpr float kNoValue = -1.0E32f;
inline constexpr float kDummyBelow = -1.0E30f;

// A cell value holds data when it is above -1.0E30; non-finite values count as missing.
inline bool has_value(float v) { return v > kDummyBelow && std::isfinite(v); }

struct Padding {
  int32_t xl = 0, xr = 0, yl = 0, yh = 0, zt = 0, zb = 0;
};

struct BlockModel {
  int32_t nx = 0, ny = 0, nz = 0;
  const double* xnode = nullptr;  // nx + 1
  const double* ynode = nullptr;  // ny + 1
  const double* znode = nullptr;  // nz + 1
  const double* xcell = nullptr;  // nx
  const double* ycell = nullptr;  // ny
  const double* zcell = nullptr;  // nz
  const float* model = nullptr;   // (nx, ny, nz)
  Padding pad;

  double xn(int32_t i) const { return xnode[i - 1]; }
  double yn(int32_t j) const { return ynode[j - 1]; }
  double zn(int32_t k) const { return znode[k - 1]; }
  double xc(int32_t i) const { return xcell[i - 1]; }
  double yc(int32_t j) const { return ycell[j - 1]; }
  double zc(int32_t k) const { return zcell[k - 1]; }
  float at(int32_t i, int32_t j, int32_t k) const {
    return model[static_cast<size_t>(i - 1) +
                 static_cast<size_t>(nx) *
                     (static_cast<size_t>(j - 1) + static_cast<size_t>(ny) * (k - 1))];
  }
  // The cell value, with non-finite values taken as the dummy.
  float value(int32_t i, int32_t j, int32_t k) const {
    const float v = at(i, j, k);
    return std::isfinite(v) ? v : kNoValue;
  }
};

// The model as the exported routines receive it, every count by reference.
inline BlockModel block_model_from(const int32_t* nx, const int32_t* ny, const int32_t* nz,
                                   const double* xnode, const double* ynode, const double* znode,
                                   const double* xcell, const double* ycell, const double* zcell,
                                   const float* model, const int32_t* npadxl, const int32_t* npadxr,
                                   const int32_t* npadyl, const int32_t* npadyh,
                                   const int32_t* npadzt, const int32_t* npadzb) {
  return {*nx,
          *ny,
          *nz,
          xnode,
          ynode,
          znode,
          xcell,
          ycell,
          zcell,
          model,
          {*npadxl, *npadxr, *npadyl, *npadyh, *npadzt, *npadzb}};
}

// Cell indices a lookup or an interpolation reports.
struct CellIndex {
  int32_t ix = 1, iy = 1, iz = 1;
};

}  // namespace qel::sections
