// The viewer's small computations: the $$GRID$$ three-character code, the sun-shading
// tables and the read increment that keeps a large grid within MaxCells a side.
#include "qelgrid/viewer/base64_triplet.h"
#include "qelgrid/viewer/display/read_increment.h"
#include "qelgrid/viewer/display/shading_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

TEST(ViewerBase64Triplet, EncodesSixBitsACharacterFromColon) {
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, ":::"}, {63, "::y"}, {64, ":;:"}, {262143, "yyy"}, {62500, "IJ^"}, {4096, ";::"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(encode_base64_triplet(value), text) << value;
}

TEST(ViewerShadingTables, SinesOfHalfStepAnglesAndTheirCosines) {
  const ShadingTables t = make_shading_tables();
  constexpr double pi = 3.14159265358979323846;
  for (int i = 0; i < shading_table_size; ++i) {
    const double angle = (i - 31.5) / 64.0 * pi;
    EXPECT_NEAR(t.sine_table[i], std::sin(angle), 1e-6) << i;
    EXPECT_NEAR(t.cosine_table[i], std::cos(angle), 1e-6) << i;
  }
  // Symmetric about the middle, from -88.59 to +88.59 degrees, never flat.
  EXPECT_FLOAT_EQ(t.sine_table[0], -t.sine_table[63]);
  EXPECT_NEAR(std::asin(t.sine_table[63]) * 180 / pi, 88.59375, 1e-4);
  EXPECT_GT(t.cosine_table[0], 0.0f);
}

// A grid of columns x rows cells of size 1 starting at 0.
struct ReadIncrementCase {
  int32_t max_cells;
  int32_t columns;
  int32_t rows;
  int32_t expected;
};

GridIntegerHeader viewer_ihdr(int32_t columns, int32_t rows) {
  GridIntegerHeader ihdr{};
  ihdr[7] = columns;
  ihdr[8] = rows;
  return ihdr;
}

GridRealHeader viewer_dhdr(int32_t columns, int32_t rows, double cell = 1.0) {
  GridRealHeader dhdr{};
  dhdr[1] = (columns - 1) * cell;
  dhdr[3] = (rows - 1) * cell;
  dhdr[4] = cell;
  dhdr[5] = cell;
  return dhdr;
}

TEST(ViewerReadIncrement, SmallestStepWithinMaxCells) {
  const std::vector<ReadIncrementCase> cases = {
      {0, 1000, 1000, 1},     // no limit
      {100, 64, 5000, 1},     // 64 columns are never thinned
      {100, 5000, 64, 1},     // nor 64 rows
      {1000, 1000, 1000, 1},  // already within the limit
      {500, 1000, 1000, 2},   // 999/2+1 = 500.5 rounds to 500 (half to even)
      {499, 1000, 1000, 3},   // 999/3+1 = 334
      {100, 1001, 401, 7},    // 1000/7+1 = 144, 400/7+1 = 58: sqrt(8352) = 91.4
      {200, 2000, 65, 2},     // 1999/2+1 = 1000.5 -> 1000, 64/2+1 = 33: sqrt(33000) = 181.7
  };
  for (const auto& c : cases)
    EXPECT_EQ(compute_read_increment(c.max_cells, viewer_ihdr(c.columns, c.rows),
                                     viewer_dhdr(c.columns, c.rows)),
              c.expected)
        << c.max_cells << " " << c.columns << "x" << c.rows;
}

// A header whose cell sizes are not positive would never bring the counts down; the step
// stays 1 rather than looping.
TEST(ViewerReadIncrement, HeaderWithoutCellSizesKeepsOneStep) {
  for (double cell : {0.0, -2.0, std::nan("")})
    EXPECT_EQ(compute_read_increment(100, viewer_ihdr(1000, 1000), viewer_dhdr(1000, 1000, cell)),
              1)
        << cell;
}

}  // namespace
}  // namespace qelgrid::viewer
