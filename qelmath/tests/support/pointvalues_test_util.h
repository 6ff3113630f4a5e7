// Helpers for the point-value tests: a small grid described by its header records, kept
// in memory (rows from the south) and written to a Geosoft grid file when wanted.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gridio/grid_format.h"
#include "common/grid_header.h"
#include "gridfile_test_util.h"
#include "sample_grid_values.h"

namespace pointvalues_test {

// The blank (no-data) value of the point-value grids.
inline constexpr float DUMMY = -1.0E32f;

using gridfile_test::fs::path;

struct TestGrid {
  int32_t nc = 0, nr = 0;
  double x0 = 0, y0 = 0, dx = 1, dy = 1;
  std::vector<float> south_first;  // row 0 is the southern row

  TestGrid(int32_t nc_, int32_t nr_, double x0_, double y0_, double dx_, double dy_,
           const std::function<float(int32_t, int32_t)>& f)
      : nc(nc_), nr(nr_), x0(x0_), y0(y0_), dx(dx_), dy(dy_) {
    for (int32_t r = 0; r < nr; ++r)
      for (int32_t c = 0; c < nc; ++c) south_first.push_back(f(c, r));
  }

  float& at(int32_t c, int32_t r) { return south_first[static_cast<size_t>(r * nc + c)]; }

  std::vector<float> north_first() const {
    std::vector<float> v;
    for (int32_t r = nr - 1; r >= 0; --r)
      v.insert(v.end(), south_first.begin() + r * nc, south_first.begin() + (r + 1) * nc);
    return v;
  }

  // The grid's own geometry and the delivered one are the same here.
  qel::Ihdr ihdr(int32_t sense = 1) const {
    qel::Ihdr h{};
    h[qel::ih::FORMAT] = qel::GRID_FORMAT_GEOSOFT;
    h[qel::ih::BANDS] = 1;
    h[qel::ih::DATA_OFFSET] = 512;
    h[qel::ih::ELEMENT_SIZE] = 4;
    h[qel::ih::SENSE] = sense;
    h[qel::ih::NUMBER_TYPE] = 2;
    h[qel::ih::NX] = h[qel::ih::NX_OUT] = nc;
    h[qel::ih::NY] = h[qel::ih::NY_OUT] = nr;
    return h;
  }
  qel::Dhdr dhdr() const {
    qel::Dhdr d{};
    d[qel::dh::X0] = d[qel::dh::OUT_X0] = x0;
    d[qel::dh::X1] = d[qel::dh::OUT_X1] = x0 + (nc - 1) * dx;
    d[qel::dh::Y0] = d[qel::dh::OUT_Y0] = y0;
    d[qel::dh::Y1] = d[qel::dh::OUT_Y1] = y0 + (nr - 1) * dy;
    d[qel::dh::DX] = d[qel::dh::OUT_DX] = dx;
    d[qel::dh::DY] = d[qel::dh::OUT_DY] = dy;
    d[qel::dh::DUMMY] = -1.0E32;
    return d;
  }

  // A Geosoft grid file of 4-byte reals, rows from the south (kx 1) or the north (-2).
  void write(const path& p, int32_t kx = 1) const {
    auto h = gridfile_test::real_header(nc, nr, kx);
    h.x0 = x0, h.y0 = y0, h.de = dx, h.dv = dy;
    gridfile_test::write_grid<float>(p, h, kx == 1 ? south_first : north_first());
  }
};

// The sample grids' published values as stored cells, -1.0E32 for a dummy.
inline std::vector<float> expected_om_values() {
  std::vector<float> v;
  for (double x : test_support::sample_grid_values())
    v.push_back(std::isnan(x) ? qel::DUMMY_R4 : static_cast<float>(x));
  return v;
}

}  // namespace pointvalues_test
