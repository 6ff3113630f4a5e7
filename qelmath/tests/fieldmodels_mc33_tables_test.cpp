// The Marching Cubes 33 lookup tables: filled by their routine, consistent with the
// published class sizes and tilings.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "modelling/fieldmodels/mc33_tables.h"

namespace {

using qel::fieldmodels::mc_tables;
using qel::fieldmodels::MC_TABLES_INIT;

TEST(Mc33Tables, ClassSizesAndTheStartOfTheCaseTable) {
  MC_TABLES_INIT();
  const auto& t = mc_tables();
  std::array<int, 15> sizes{};
  for (const auto& c : t.cases) {
    ASSERT_GE(c[0], 0);
    ASSERT_LT(c[0], 15);
    ++sizes[static_cast<size_t>(c[0])];
  }
  EXPECT_EQ(sizes, (std::array<int, 15>{2, 16, 24, 24, 8, 48, 48, 16, 6, 8, 6, 12, 24, 2, 12}));
  const std::vector<std::array<int, 2>> start{{0, -1}, {1, 0}, {1, 1}, {2, 0}, {1, 2}, {3, 0}, {2, 3}, {5, 0}};
  for (size_t i = 0; i < start.size(); ++i) {
    EXPECT_EQ(t.cases[i][0], start[i][0]) << i;
    EXPECT_EQ(t.cases[i][1], start[i][1]) << i;
  }
  // Within each class the indices run 0..size-1, each once (class 0 has none).
  for (int cls = 1; cls < 15; ++cls) {
    std::vector<int> seen(static_cast<size_t>(sizes[static_cast<size_t>(cls)]), 0);
    for (const auto& c : t.cases)
      if (c[0] == cls) ++seen.at(static_cast<size_t>(c[1]));
    for (int n : seen) EXPECT_EQ(n, 1) << "class " << cls;
  }
}

TEST(Mc33Tables, ClassOneTilingCutsTheEdgesAroundItsCorner) {
  MC_TABLES_INIT();
  const auto& t = mc_tables();
  const std::array<std::array<int, 3>, 4> first{{{0, 8, 3}, {0, 1, 9}, {1, 2, 10}, {3, 11, 2}}};
  for (size_t i = 0; i < first.size(); ++i)
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(t.tiling1[i][j], first[i][j]) << i;
  // Every class-1 configuration cuts exactly the three edges at its single corner: those
  // of the classic table for the same configuration.
  for (size_t config = 0; config < 256; ++config) {
    if (t.cases[config][0] != 1) continue;
    const auto& tri = t.tiling1[static_cast<size_t>(t.cases[config][1])];
    const auto& classic = t.cases_classic[config];
    for (int8_t edge : tri)
      EXPECT_TRUE(edge == classic[0] || edge == classic[1] || edge == classic[2]) << config;
    EXPECT_EQ(classic[3], -1) << config;
  }
}

TEST(Mc33Tables, ValuesLieInTheirRangesAndRefillingChangesNothing) {
  MC_TABLES_INIT();
  const auto& t = mc_tables();
  for (const auto& row : t.tiling13_3)
    for (const auto& tri : row)
      for (int8_t e : tri) {
        EXPECT_GE(e, 0);
        EXPECT_LE(e, 12);  // 12: the vertex inside the cube
      }
  for (int8_t f : t.test3) {
    EXPECT_NE(f, 0);
    EXPECT_GE(f, -7);
    EXPECT_LE(f, 7);
  }
  std::vector<unsigned char> before(sizeof t);
  std::memcpy(before.data(), &t, sizeof t);
  MC_TABLES_INIT();
  EXPECT_EQ(std::memcmp(before.data(), &t, sizeof t), 0);
}

}  // namespace
