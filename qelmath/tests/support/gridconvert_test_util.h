// Helpers shared by the grid conversion tests: the stored sample grids and header fields.
#pragma once

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <vector>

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

}  // namespace gridconvert_test
