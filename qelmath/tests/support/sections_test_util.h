// Block models for the section and interpolation tests: a regular mesh of unit-free
// cells with values from a field at the cell centres, passed in the caller's layout.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "qelmath/qel_sections.h"

namespace qel::sections::testing {

// The blank value of a model cell or a section node.
inline constexpr float kNone = -1.0E32f;

struct Model {
  int32_t nx, ny, nz;
  std::vector<double> xnode, ynode, znode, xcell, ycell, zcell;
  std::vector<float> values;
  std::vector<float> topo;
  int32_t pad[6] = {0, 0, 0, 0, 0, 0};

  // Cells of size dx, dy, dz from (x0, y0) and downward from the elevation ztop.
  Model(int32_t nx_, int32_t ny_, int32_t nz_, double x0, double y0, double ztop, double dx,
        double dy, double dz)
      : nx(nx_), ny(ny_), nz(nz_) {
    for (int i = 0; i <= nx; ++i) xnode.push_back(x0 + i * dx);
    for (int j = 0; j <= ny; ++j) ynode.push_back(y0 + j * dy);
    for (int k = 0; k <= nz; ++k) znode.push_back(ztop - k * dz);
    for (int i = 0; i < nx; ++i) xcell.push_back(x0 + (i + 0.5) * dx);
    for (int j = 0; j < ny; ++j) ycell.push_back(y0 + (j + 0.5) * dy);
    for (int k = 0; k < nz; ++k) zcell.push_back(ztop - (k + 0.5) * dz);
    values.assign(size_t(nx) * ny * nz, 0.0f);
    topo.assign(size_t(nx + 1) * (ny + 1), static_cast<float>(ztop));
  }
  float& at(int i, int j, int k) {
    return values[size_t(i - 1) + size_t(nx) * (size_t(j - 1) + size_t(ny) * (k - 1))];
  }
  float& surface(int i, int j) { return topo[size_t(i - 1) + size_t(nx + 1) * (j - 1)]; }
  void fill(const std::function<double(double, double, double)>& f) {
    for (int k = 1; k <= nz; ++k)
      for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i)
          at(i, j, k) = static_cast<float>(f(xcell[i - 1], ycell[j - 1], zcell[k - 1]));
  }
};

using Interpolation = decltype(&BICUBIC_CELL_INTERPOLATION);

struct Sample {
  float value;
  int32_t ix, iy, iz;
};

inline Sample sample(Interpolation how, const Model& m, int32_t type, int32_t ipad, double x,
                     double y, double z) {
  Sample s{0.0f, 99, 99, 99};
  how(&type, &ipad, &x, &y, &z, &m.nx, &m.ny, &m.nz, m.xnode.data(), m.ynode.data(), m.znode.data(),
      m.xcell.data(), m.ycell.data(), m.zcell.data(), m.values.data(), nullptr, &m.pad[0],
      &m.pad[1], &m.pad[2], &m.pad[3], &m.pad[4], &m.pad[5], &s.ix, &s.iy, &s.iz, &s.value);
  return s;
}

}  // namespace qel::sections::testing
