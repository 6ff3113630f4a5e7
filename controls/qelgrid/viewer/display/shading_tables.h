// The sun-shading look-up tables: 64 slope angles from -88.59 to +88.59 degrees in steps
// of 2.8125 degrees, their sines and cosines. The sines go to the sun-shading renderer.
#pragma once

#include <array>

namespace qelgrid::viewer {

inline constexpr int shading_table_size = 64;

struct ShadingTables {
  std::array<float, shading_table_size> sine_table{};
  std::array<float, shading_table_size> cosine_table{};
};

// sine_table(i) = sin((i - 31.5) / 64 x 180 degrees), cosine_table(i) = sqrt(1 - sine²).
ShadingTables make_shading_tables();

}  // namespace qelgrid::viewer
