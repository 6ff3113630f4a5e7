// Search-radius mask: isolated data are removed, covered nodes kept, the rest blanked.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "numerics/min_curvature/min_curvature_driver.h"

namespace {

using qel::minc::MincWorkState;

// A 12 x 12 grid of ones with R = 2 and the given data nodes (1-based output nodes).
void prepare(MincWorkState& w, const std::vector<std::pair<int, int>>& data) {
  qel::minc::set_frame(w, 12, 12, 2);
  w.dummy = -99.0f;
  ASSERT_TRUE(qel::minc::open_scratch(w.grid_file));
  ASSERT_TRUE(qel::minc::open_scratch(w.mask_file));
  const std::vector<float> ones(144, 1.0f);
  ASSERT_TRUE(w.grid_file.write_at(0, ones.data(), ones.size() * 4));
  std::vector<int32_t> mask(static_cast<size_t>(w.MC) * w.MR, 0);
  for (auto [i, j] : data) mask[static_cast<size_t>(j + w.R - 1) * w.MC + (i + w.R - 1)] = 1;
  ASSERT_TRUE(w.mask_file.write_at(0, mask.data(), mask.size() * 4));
}

std::vector<float> grid_of(MincWorkState& w) {
  std::vector<float> g(144);
  EXPECT_TRUE(w.grid_file.read_at(0, g.data(), g.size() * 4));
  return g;
}

TEST(GriddingMincMask, LoneDatumIsRemovedAndBlanksEverything) {
  MincWorkState w;
  prepare(w, {{6, 6}});
  std::ostringstream log;
  ASSERT_EQ(qel::minc::mask_grid(w, 1, log), 0);
  EXPECT_EQ(log.str(), " num isolated data  removed:         1  \n");
  for (float v : grid_of(w)) EXPECT_EQ(v, -99.0f);
}

TEST(GriddingMincMask, NeighbouringDataKeepTheirWindow) {
  MincWorkState w;
  prepare(w, {{6, 6}, {7, 6}});
  std::ostringstream log;
  ASSERT_EQ(qel::minc::mask_grid(w, 1, log), 0);
  EXPECT_EQ(log.str(), "");
  const auto g = grid_of(w);
  auto at = [&](int i, int j) { return g[static_cast<size_t>(j - 1) * 12 + i - 1]; };
  EXPECT_EQ(at(6, 6), 1.0f);
  EXPECT_EQ(at(7, 6), 1.0f);
  EXPECT_EQ(at(1, 1), -99.0f);
  EXPECT_EQ(at(12, 12), -99.0f);
  EXPECT_EQ(at(6, 10), -99.0f);
}

}  // namespace
