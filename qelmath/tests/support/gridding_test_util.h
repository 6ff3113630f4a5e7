// Helpers of the gridding driver tests: calling the drivers and reading grids back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"
#include "qelmath/qel_gridding.h"

namespace gridding_test {

struct Grid {
  qel::geosoft::Header header;
  std::vector<float> values;  // as stored, rows in file order
};

inline Grid read_grid(const std::filesystem::path& path) {
  Grid g;
  qel::ByteFile f;
  EXPECT_TRUE(f.open(path, qel::ByteFile::Mode::Read)) << path;
  if (!f.is_open()) return g;
  EXPECT_TRUE(qel::geosoft::read_header(f, g.header));
  g.values.resize(static_cast<size_t>(g.header.ne) * g.header.nv);
  EXPECT_TRUE(f.read_at(512, g.values.data(), g.values.size() * 4));
  return g;
}

// MINC8's arguments with defaults for a unit-cell grid at the origin.
struct MincCall {
  std::string grid = "out.grd";
  double x0 = 0, y0 = 0, dx = 1, dy = 1;
  int32_t nx = 20, ny = 20;
  float radius = 0;
  std::string data = "data.bin";
  int32_t valcol = 1;
  float dummy = -1.0e32f;
  int32_t nval = 1;
  int32_t xydouble = 0;
  int32_t transform = 0;
  int32_t roworder = 1;
  float zmin = 0, zmax = 0;
  float angle = 0;
  int32_t status = 0;

  int32_t run() {
    MINC8(grid.data(), static_cast<int32_t>(grid.size()), &x0, &y0, &dx, &dy, &nx, &ny, &radius,
          data.data(), static_cast<int32_t>(data.size()), &valcol, &dummy, &nval, &xydouble,
          &transform, &roworder, &zmin, &zmax, &angle, &status);
    return status;
  }
};

}  // namespace gridding_test
