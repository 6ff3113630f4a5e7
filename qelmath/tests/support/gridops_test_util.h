// Work grids for the grid-operation tests: cells given as a function of (column, row)
// from the south-west, written in either storage order, and read back the same way.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gridio/grid_format.h"
#include "common/byte_file.h"
#include "common/grid_header.h"
#include "gridio/geosoft_grid.h"
#include "render_test_util.h"

namespace gridops_test {

// Length of a name passed with its length to the exported routines.
inline int32_t len(const std::string& s) { return static_cast<int32_t>(s.size()); }

using render_test::D;

struct Grid {
  int nc = 0, nr = 0, kx = 1;
  double x0 = 100, y0 = 200, de = 10, dv = 5;
  std::vector<float> cells;  // south row first, west to east
  float at(int c, int r) const { return cells[static_cast<size_t>(r * nc + c)]; }
  float& at(int c, int r) { return cells[static_cast<size_t>(r * nc + c)]; }
};

inline Grid make_grid(int nc, int nr, const std::function<float(int, int)>& f, int kx = 1) {
  Grid g;
  g.nc = nc, g.nr = nr, g.kx = kx;
  for (int r = 0; r < nr; ++r)
    for (int c = 0; c < nc; ++c) g.cells.push_back(f(c, r));
  return g;
}

inline void write_grid(const std::filesystem::path& p, const Grid& g) {
  qel::geosoft::Header h;
  h.es = 4, h.sf = 2, h.ne = g.nc, h.nv = g.nr, h.kx = g.kx;
  h.x0 = g.x0, h.y0 = g.y0, h.de = g.de, h.dv = g.dv;
  qel::ByteFile f;
  f.open(p, qel::ByteFile::Mode::Create);
  qel::geosoft::write_header(f, h);
  f.seek(512);
  for (int i = 0; i < g.nr; ++i) {
    const int r = g.kx == 1 ? i : g.nr - 1 - i;
    f.write(&g.cells[static_cast<size_t>(r * g.nc)], static_cast<size_t>(g.nc) * 4);
  }
}

// Reads a grid back as stored (header fields and cells put south row first).
inline Grid read_grid(const std::filesystem::path& p) {
  qel::ByteFile f;
  Grid g;
  if (!f.open(p, qel::ByteFile::Mode::Read)) return g;
  qel::geosoft::Header h;
  qel::geosoft::read_header(f, h);
  g.nc = h.ne, g.nr = h.nv, g.kx = h.kx, g.x0 = h.x0, g.y0 = h.y0, g.de = h.de, g.dv = h.dv;
  g.cells.assign(static_cast<size_t>(g.nc) * g.nr, 0.0f);
  for (int i = 0; i < g.nr; ++i) {
    const int r = g.kx == -2 ? g.nr - 1 - i : i;
    f.read_at(512 + int64_t{4} * g.nc * i, &g.cells[static_cast<size_t>(r * g.nc)],
              static_cast<size_t>(g.nc) * 4);
  }
  return g;
}

// The records a grid reader gives for such a grid (whole grid delivered).
inline void records(const Grid& g, qel::Ihdr& ih, qel::Dhdr& dh) {
  using namespace qel;
  ih = {};
  dh = {};
  ih[ih::FORMAT] = qel::GRID_FORMAT_GEOSOFT, ih[ih::BANDS] = 1, ih[ih::DATA_OFFSET] = 512,
  ih[ih::ELEMENT_SIZE] = 4;
  ih[ih::SENSE] = g.kx == 1 ? 1 : -2;
  ih[ih::NX] = ih[ih::NX_OUT] = g.nc;
  ih[ih::NY] = ih[ih::NY_OUT] = g.nr;
  dh[dh::X0] = dh[dh::OUT_X0] = g.x0;
  dh[dh::X1] = dh[dh::OUT_X1] = g.x0 + (g.nc - 1) * g.de;
  dh[dh::Y0] = dh[dh::OUT_Y0] = g.y0;
  dh[dh::Y1] = dh[dh::OUT_Y1] = g.y0 + (g.nr - 1) * g.dv;
  dh[dh::DX] = dh[dh::OUT_DX] = g.de;
  dh[dh::DY] = dh[dh::OUT_DY] = g.dv;
  dh[dh::DUMMY] = -1.0E32;
  dh[dh::MULT] = 1.0;
}

inline int32_t i32_at(const std::vector<uint8_t>& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
inline float f32_at(const std::vector<uint8_t>& b, size_t at) {
  float v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

}  // namespace gridops_test
