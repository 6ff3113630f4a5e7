// The two fills of a padded grid, each run on its own: the staged scheme in memory and
// the row-buffer scheme on a grid in memory or streamed through its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/byte_file.h"
#include "gridproc/extension/extension_grid.h"
#include "gridproc/extension/padded_extension.h"
#include "../support/gridproc_extension_test_util.h"
#include "support/scratch_folder.h"

namespace {

using namespace qel_test;
using qel::gridproc::ExtensionGrid;
using qel::gridproc::PaddedBox;

Grid dummy_grid(int32_t ne, int32_t nv) {
  return Grid{ne, nv, std::vector<float>(static_cast<size_t>(ne) * static_cast<size_t>(nv), D)};
}

// Data block of columns c0..c1 and rows r0..r1 (0-based) holding 10*i + j.
Grid with_block(Grid g, int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
  for (int32_t j = r0; j <= r1; ++j) {
    for (int32_t i = c0; i <= c1; ++i)
      g.at(i, j) = 10.0f * static_cast<float>(i) + static_cast<float>(j);
  }
  return g;
}

// The row-buffer scheme on a grid in memory; box 1-based.
Grid rows_scheme(Grid g, PaddedBox& box, int32_t nextend) {
  std::vector<float> window(5 * static_cast<size_t>(g.ne));
  ExtensionGrid grid(true, g.z, nullptr, g.ne, g.nv);
  EXPECT_TRUE(qel::gridproc::extend_padded_rows(grid, window, box, nextend));
  return g;
}

TEST(PaddedExtension, StagedSchemeLeavesNoDummyAndFillFarOut) {
  struct Case {
    int32_t nextend;
  };
  for (const Case k : {Case{0}, Case{1}, Case{2}, Case{3}}) {
    const Grid in = with_block(dummy_grid(30, 28), 13, 16, 12, 15);
    Grid g = in;
    constexpr float kFill = 7.0f;
    ASSERT_EQ(qel::gridproc::extend_padded_grid_in_memory(g.z, g.ne, g.nv, k.nextend, kFill), 0);
    EXPECT_EQ(dummies(g), 0) << k.nextend;
    const int32_t reach = 3 * k.nextend + 1;
    for (int32_t j = 0; j < g.nv; ++j) {
      for (int32_t i = 0; i < g.ne; ++i) {
        const bool far = i < 13 - reach || i > 16 + reach || j < 12 - reach || j > 15 + reach;
        const bool outer = i < 2 || i >= g.ne - 2 || j < 2 || j >= g.nv - 2;
        if (far || outer) {
          EXPECT_EQ(g.at(i, j), kFill) << k.nextend << ": " << i << "," << j;
        }
        if (in.at(i, j) > -1.0E30f) {
          EXPECT_EQ(g.at(i, j), in.at(i, j));
        }
      }
    }
    // The cell beside the data was estimated from it.
    EXPECT_NE(g.at(12, 13), kFill) << k.nextend;
  }
}

TEST(PaddedExtension, StagedSchemeFreezesTheFirstBandAndBlendsBeyondIt) {
  // Constant data, extension distance 1: the first pass grows the data one cell at full
  // weight and that band is frozen; the later passes blend toward the fill value 0 and
  // stop 3*1 + 1 cells out.
  Grid g = dummy_grid(24, 24);
  for (int32_t j = 10; j <= 13; ++j) {
    for (int32_t i = 10; i <= 13; ++i) g.at(i, j) = 50.0f;
  }
  ASSERT_EQ(qel::gridproc::extend_padded_grid_in_memory(g.z, 24, 24, 1, 0.0f), 0);
  EXPECT_FLOAT_EQ(g.at(9, 11), 50.0f);
  EXPECT_FLOAT_EQ(g.at(14, 12), 50.0f);
  for (const int32_t i : {8, 7, 6}) {
    EXPECT_LT(g.at(i, 11), 50.0f) << i;
    EXPECT_GT(g.at(i, 11), 0.0f) << i;
  }
  EXPECT_LT(g.at(6, 11), g.at(8, 11));
  EXPECT_EQ(g.at(5, 11), 0.0f);
}

TEST(PaddedExtension, RowSchemeWaitsForANeighbourBeforeEstimating) {
  // X at column 5 has P (value 0) two cells west and Q (100) three cells east: it has no
  // valid neighbour in the first pass, so it is estimated in the second from cells that
  // by then carry Q's value too. Estimated in the first pass it would hold P's 0.
  Grid g = dummy_grid(14, 11);
  g.at(3, 5) = 0.0f;
  g.at(8, 5) = 100.0f;
  PaddedBox box{4, 9, 6, 6};
  const Grid out = rows_scheme(g, box, 10);
  EXPECT_GT(out.at(5, 5), 1.0f);
  EXPECT_EQ(out.at(4, 5), 0.0f);
  EXPECT_EQ(out.at(7, 5), 100.0f);
}

TEST(PaddedExtension, RowSchemeNeitherEstimatesNorUsesTheLimitValue) {
  Grid g = dummy_grid(12, 12);
  for (int32_t j = 4; j <= 7; ++j) {
    for (int32_t i = 4; i <= 7; ++i) g.at(i, j) = 5.0f;
  }
  g.at(8, 5) = -1.0E30f;
  PaddedBox box{5, 8, 5, 8};
  const Grid out = rows_scheme(g, box, 4);
  EXPECT_EQ(out.at(8, 5), -1.0E30f);
  for (int32_t j = 0; j < 12; ++j) {
    for (int32_t i = 0; i < 12; ++i) {
      if (i == 8 && j == 5) continue;
      EXPECT_NEAR(out.at(i, j), 5.0f, 1e-5f) << i << "," << j;
    }
  }
}

TEST(PaddedExtension, RowSchemeContinuesTheWindowBorderToTheEdge) {
  struct Case {
    const char* what;
    int32_t c0, c1, r0, r1, nextend;
  };
  const Case cases[] = {
      {"inside", 7, 9, 6, 8, 2},
      {"growing window", 7, 9, 6, 8, 4},
      {"at the west and south edges", 0, 3, 0, 2, 2},
      {"at the east and north edges", 12, 15, 10, 12, 3},
  };
  for (const Case& k : cases) {
    const Grid in = with_block(dummy_grid(16, 13), k.c0, k.c1, k.r0, k.r1);
    PaddedBox box{k.c0 + 1, k.c1 + 1, k.r0 + 1, k.r1 + 1};
    const Grid out = rows_scheme(in, box, k.nextend);
    // The final window: the box widened by two, then by one a pass for nextend - 2 passes.
    const int32_t grow = 2 + std::max(k.nextend - 2, 0);
    EXPECT_EQ(box.imin, std::max(k.c0 + 1 - grow, 1)) << k.what;
    EXPECT_EQ(box.imax, std::min(k.c1 + 1 + grow, 16)) << k.what;
    EXPECT_EQ(dummies(out), 0) << k.what;
    for (int32_t j = 1; j <= 13; ++j) {
      for (int32_t i = 1; i <= 16; ++i) {
        const int32_t si = std::clamp(i, box.imin + 2, box.imax - 2);
        const int32_t sj = std::clamp(j, box.jmin + 2, box.jmax - 2);
        EXPECT_EQ(out.at(i - 1, j - 1), out.at(si - 1, sj - 1)) << k.what << ": " << i << "," << j;
      }
    }
    for (int32_t j = k.r0; j <= k.r1; ++j) {
      for (int32_t i = k.c0; i <= k.c1; ++i) {
        if (i >= box.imin + 1 && i <= box.imax - 3 && j >= box.jmin + 1 && j <= box.jmax - 3) {
          EXPECT_EQ(out.at(i, j), in.at(i, j)) << k.what;
        }
      }
    }
  }
}

TEST(PaddedExtension, RowSchemeStreamedThroughTheFileMatchesMemory) {
  const Grid in = with_block(with_block(dummy_grid(15, 12), 4, 8, 3, 6), 10, 11, 8, 9);
  PaddedBox memory_box{5, 12, 4, 10};
  const Grid memory = rows_scheme(in, memory_box, 3);

  kestrine::testing::ScratchFolder dir;
  write_grid(dir / "padded.grd", in);
  qel::ByteFile file;
  ASSERT_TRUE(file.open(dir / "padded.grd", qel::ByteFile::Mode::Update));
  std::vector<float> row(15), window(5 * 15);
  ExtensionGrid streamed(false, row, &file, 15, 12);
  PaddedBox box{5, 12, 4, 10};
  int32_t status = 0;
  ASSERT_TRUE(qel::gridproc::extend_padded_grid(streamed, window, box, 3, 0.0f, status));
  EXPECT_EQ(status, 0);
  Grid back{15, 12, std::vector<float>(15 * 12)};
  ASSERT_TRUE(file.read_at(512, back.z.data(), back.z.size() * 4));
  EXPECT_EQ(back.z, memory.z);
  EXPECT_EQ(box.imin, memory_box.imin);
  EXPECT_EQ(box.jmax, memory_box.jmax);
}

}  // namespace
