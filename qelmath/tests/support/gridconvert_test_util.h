// Helpers shared by the grid conversion tests: the stored sample grids and header fields.
#pragma once

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <vector>

#include "common/grid_header.h"
#include "gridio/grid_format.h"
#include "support/test_data.h"

namespace gridconvert_test {

// The folder of grids that other programs wrote.
inline std::filesystem::path grids() { return kestrine::testing::testdata("geosoft-grids"); }

// A value of type T stored at a byte offset of a file image.
template <typename T>
T field(const std::vector<char>& b, size_t off) {
  T v;
  std::memcpy(&v, b.data() + off, sizeof v);
  return v;
}

// IHDR and DHDR of a Geosoft binary grid of nx x ny elements (es bytes, number type
// `type`, storage sense `sense`) after its 512-byte header, at (x0, y0) with cells dx by
// dy, dummy -1.0E32, no scaling.
inline void describe_binary_grid(qel::Ihdr& ih, qel::Dhdr& dh, int32_t es, int32_t type,
                                 int32_t sense, int32_t nx, int32_t ny, double x0, double y0,
                                 double dx, double dy) {
  ih.fill(0);
  dh.fill(-1.0E32);
  ih[qel::ih::FORMAT] = qel::GRID_FORMAT_GEOSOFT;
  ih[qel::ih::BANDS] = ih[qel::ih::BAND] = 1;
  ih[qel::ih::DATA_OFFSET] = 512;
  ih[qel::ih::ELEMENT_SIZE] = es;
  ih[qel::ih::SENSE] = sense;
  ih[qel::ih::NUMBER_TYPE] = type;
  ih[qel::ih::NX] = nx;
  ih[qel::ih::NY] = ny;
  dh[qel::dh::X0] = x0, dh[qel::dh::Y0] = y0, dh[qel::dh::DX] = dx, dh[qel::dh::DY] = dy;
  dh[qel::dh::X1] = x0 + dx * (nx - 1), dh[qel::dh::Y1] = y0 + dy * (ny - 1);
  dh[qel::dh::DUMMY] = -1.0E32, dh[qel::dh::BASE] = 0, dh[qel::dh::MULT] = 1;
}

}  // namespace gridconvert_test
