// How sparsely the viewer reads a large grid to keep within MaxCells.
#include "qelgrid/viewer/display/read_increment.h"

#include <gtest/gtest.h>

#include <array>

namespace qelgrid::viewer {
namespace {

struct ThinningStepCase {
  const char* name;
  int32_t max_cells;
  int32_t columns, rows;
  int32_t expected;
};

// A grid of unit cells starting at 0.
GridRealHeader thinning_unit_cells(int32_t columns, int32_t rows) {
  GridRealHeader d{};
  d[1] = columns - 1;
  d[3] = rows - 1;
  d[4] = d[5] = 1;
  return d;
}

TEST(ViewerReadIncrement, ThinsToTheGeometricMeanLimit) {
  const std::array<ThinningStepCase, 7> cases{{
      {"no limit", 0, 1000, 1000, 1},
      {"one side of 64", 100, 64, 100000, 1},
      {"500, 334, then 251", 300, 1000, 1000, 4},
      {"within the limit", 1000, 1000, 1000, 1},
      {"65 square", 32, 65, 65, 3},
      // More cells than a 32-bit count holds are thinned like any other grid.
      {"2.5e9 cells", 500, 50000, 50000, 101},
      {"negative limit", -3, 1000, 1000, 1},
  }};
  for (const ThinningStepCase& c : cases) {
    GridIntegerHeader ih{};
    ih[7] = c.columns;
    ih[8] = c.rows;
    EXPECT_EQ(compute_read_increment(c.max_cells, ih, thinning_unit_cells(c.columns, c.rows)),
              c.expected)
        << c.name;
  }
}

}  // namespace
}  // namespace qelgrid::viewer
