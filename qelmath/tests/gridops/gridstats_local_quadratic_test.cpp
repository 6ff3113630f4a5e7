// The local quadratic rule: the biquadratic stencil and its cascade over dummy cells.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gridops/local_quadratic.h"

#include "../support/grid_dummy_test_value.h"

namespace {

namespace lq = qel::local_quadratic;
using lq::Cell;

using grid_dummy_test::DUMMY;

// A block sampled from f at the cell offsets, with the named cells made dummies.
lq::Block block_of(const std::function<double(double, double)>& f, std::vector<Cell> dummies,
                   bool log_values = false) {
  std::array<float, 9> raw{};
  for (int i = 0; i < 9; ++i) raw[i] = static_cast<float>(f(lq::CELL_DX[i], lq::CELL_DY[i]));
  for (Cell c : dummies) raw[c] = DUMMY;
  return lq::make_block(raw, log_values);
}

double linear(double x, double y) { return 5.0 + 2.0 * x - 3.0 * y; }

TEST(GridstatsLocalQuadratic, FullBlockReproducesBiquadraticSurface) {
  auto f = [](double x, double y) {
    return 1.0 + x - 2.0 * y + 0.5 * x * x + 0.25 * x * y - y * y + 0.1 * x * x * y * y;
  };
  const auto b = block_of(f, {});
  EXPECT_EQ(b.dummies, 0);
  EXPECT_EQ(b.valid, 511);
  for (double t : {-1.5, -0.7, 0.0, 0.33, 1.0, 1.49})
    for (double u : {-1.5, -0.2, 0.0, 0.8, 1.5}) {
      const auto e = lq::evaluate(b, t, u);
      ASSERT_TRUE(e);
      EXPECT_EQ(e->rule, 0);
      EXPECT_NEAR(e->value, f(t, u), 2e-6 * std::max(1.0, std::abs(f(t, u)))) << t << " " << u;
    }
}

// Each case: the dummy cells, the point, and the rule that must answer first. The cells
// follow a plane, which every rule reproduces, so the value checks the formula as well.
struct CascadeCase {
  std::string name;
  std::vector<Cell> dummies;
  double t, u;
  int rule;  // -1: no value
};

class GridstatsCascade : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(GridstatsCascade, FirstRuleWithAllCellsValidAnswers) {
  const CascadeCase& c = GetParam();
  const auto b = block_of(linear, c.dummies);
  const auto e = lq::evaluate(b, c.t, c.u);
  if (c.rule < 0) {
    EXPECT_FALSE(e);
    return;
  }
  ASSERT_TRUE(e);
  EXPECT_EQ(e->rule, c.rule);
  // Within 0.01 of the centre row or column the point is taken as lying on it.
  const double t = (c.rule == 1 || (c.rule >= 6 && c.rule <= 9)) ? 0.0 : c.t;
  const double u = (c.rule >= 1 && c.rule <= 5) ? 0.0 : c.u;
  EXPECT_NEAR(e->value, linear(t, u), 1e-5);
}

using enum lq::Cell;
INSTANTIATE_TEST_SUITE_P(
    Rules, GridstatsCascade,
    ::testing::Values(
        CascadeCase{"centre", {NE}, 0.005, -0.009, 1},
        CascadeCase{"row_quadratic", {NE}, 0.4, 0.0, 2},
        // On the row from the edge: a = 0.25, b = 0, W dummy.
        CascadeCase{"row_east", {W}, 0.25, 0.0, 3}, CascadeCase{"row_west", {E}, -0.3, 0.005, 4},
        CascadeCase{"row_wide", {C, N}, 0.3, -0.005, 5},
        CascadeCase{"col_quadratic", {E}, 0.0, 0.6, 6}, CascadeCase{"col_north", {S}, 0.0, 0.25, 7},
        CascadeCase{"col_south", {N}, 0.005, -0.4, 8}, CascadeCase{"col_wide", {C, E}, 0.0, 0.7, 9},
        // Interior point: t, u in [0.5, 1.5), W dummy.
        CascadeCase{"bilinear_ne", {W}, 0.75, 1.2, 10},
        CascadeCase{"bilinear_se", {N}, 0.5, -0.5, 11},
        CascadeCase{"bilinear_e_double", {C}, 0.5, 0.5, 12},
        CascadeCase{"bilinear_nw", {E}, -0.5, 0.5, 13},
        CascadeCase{"bilinear_sw", {E}, -0.5, -0.5, 14},
        CascadeCase{"bilinear_w_double", {C, SE}, -0.5, 0.5, 15},
        CascadeCase{"plane_c_e_n", {NE, S, SW, NW}, 0.3, 0.3, 16},
        CascadeCase{"plane_e_n_ne", {C, S, SW, NW}, 0.7, 0.6, 17},
        CascadeCase{"plane_c_n_ne", {E, S, SW, W}, 0.6, 0.7, 18},
        CascadeCase{"plane_c_e_ne", {N, S, SW, W}, 0.3, 0.2, 19},
        CascadeCase{"plane_s_se_c", {E, N, NW, W}, 0.2, -0.5, 20},
        CascadeCase{"plane_se_c_e", {S, N, NW, W}, 0.6, -0.2, 21},
        CascadeCase{"plane_s_c_e", {SE, N, NW, W}, 0.3, -0.2, 22},
        CascadeCase{"plane_s_se_e", {C, N, NW, W}, 0.8, -0.6, 23},
        CascadeCase{"plane_w_c_nw", {N, E, S}, -0.6, 0.2, 24},
        CascadeCase{"plane_c_nw_n", {W, E, S}, -0.2, 0.6, 25},
        CascadeCase{"plane_w_nw_n", {C, E, S}, -0.5, 0.7, 26},
        // First column (t < 0), NW dummy, u > 0.01: the plane W, C, N while u - t < 1 ...
        CascadeCase{"plane_w_c_n", {NW}, -0.3, 0.4, 27},
        // ... and beyond, the whole cell to the east, extrapolated.
        CascadeCase{"nw_dummy_far", {NW}, -0.5, 0.7, 35},
        CascadeCase{"plane_sw_s_w", {C, N, E}, -0.6, -0.5, 28},
        CascadeCase{"plane_s_w_c", {SW, N, E}, -0.3, -0.2, 29},
        CascadeCase{"plane_sw_w_c", {S, N, E}, -0.6, -0.2, 30},
        CascadeCase{"plane_sw_s_c", {W, N, E}, -0.3, -0.6, 31},
        CascadeCase{"wide_north", {C, S, SW, SE}, 0.3, 0.4, 32},
        CascadeCase{"wide_south", {C, N, NW, NE}, 0.3, -0.4, 33},
        CascadeCase{"corners", {C, S, N, W, E}, 0.3, 0.4, 34},
        CascadeCase{"extrapolated_se", {N, W, SW, NW}, 0.3, 0.4, 36},
        CascadeCase{"extrapolated_s_double", {C, SW, W}, -0.3, 0.4, 37},
        CascadeCase{"extrapolated_nw", {S, E, SE}, 0.3, -0.4, 38},
        CascadeCase{"extrapolated_sw", {E, N, NE}, 0.3, 0.4, 39},
        CascadeCase{"extrapolated_w_double", {C, E, W, NE}, 0.3, 0.4, 40},
        CascadeCase{"no_rule", {C, S, N, W, E, SW, NE}, 0.3, 0.4, -1}),
    [](const auto& test) { return test.param.name; });

TEST(GridstatsLocalQuadratic, FormulasOnCurvedCells) {
  // Cells that no plane fits, so each formula must weigh the right cells.
  const std::array<float, 9> raw = {1, 2, 4, 8, 16, 32, 64, 128, 256};
  const double a = 0.25, b = 0.6;
  struct Case {
    std::vector<Cell> dummies;
    double t, u;
    int rule;
    double expected;
  } cases[] = {
      {{W}, a, 0.0, 3, (1 - a) * 16 + a * 32},
      {{S}, 0.0, b, 7, (1 - b) * 16 + b * 128},
      {{W}, a, b, 10, (1 - b) * ((1 - a) * 16 + a * 32) + b * ((1 - a) * 128 + a * 256)},
      {{NE, S, SW, NW}, a, b, 16, 16 + (32 - 16) * a + (128 - 16) * b},  // the C, E, N plane
      {{C, S, N, W, E},
       a,
       b,
       34,
       ((1 - b) * ((1 - a) * 1 + (1 + a) * 4) + (1 + b) * ((1 - a) * 64 + (1 + a) * 256)) / 4},
  };
  for (const Case& c : cases) {
    auto cells = raw;
    for (Cell d : c.dummies) cells[d] = DUMMY;
    const auto e = lq::evaluate(lq::make_block(cells, false), c.t, c.u);
    ASSERT_TRUE(e) << c.rule;
    EXPECT_EQ(e->rule, c.rule);
    EXPECT_FLOAT_EQ(e->value, static_cast<float>(c.expected)) << c.rule;
  }
}

TEST(GridstatsLocalQuadratic, BlockMaskAndLogValues) {
  const std::array<float, 9> raw = {100, 0, -5, DUMMY, 10, -1.0E31f, 1000, std::nanf(""), 1};
  const auto b = lq::make_block(raw, true);
  EXPECT_EQ(b.dummies, 3);
  EXPECT_EQ(b.valid, 1 + 2 + 4 + 16 + 64 + 256);
  EXPECT_FLOAT_EQ(b.value[lq::SW], 2.0f);
  EXPECT_FLOAT_EQ(b.value[lq::S], -8.0f);  // zero and negative cells take part as 1.0E-8
  EXPECT_FLOAT_EQ(b.value[lq::SE], -8.0f);
  EXPECT_FLOAT_EQ(b.value[lq::C], 1.0f);
  EXPECT_FLOAT_EQ(b.value[lq::NE], 0.0f);
  // -1.0E30 itself is not below the limit, so it is a value.
  EXPECT_FALSE(lq::is_dummy_cell(-1.0E30f));
  EXPECT_TRUE(lq::is_dummy_cell(-1.1E30f));
}

TEST(GridstatsLocalQuadratic, StencilAndWeights) {
  // Lagrange weights pick the node at the integer offsets and sum to one everywhere.
  for (double s : {-1.0, 0.0, 1.0}) {
    const auto w = lq::lagrange_weights(s);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(w[k], (k - 1) == s ? 1.0 : 0.0);
  }
  const auto w = lq::lagrange_weights(0.37);
  EXPECT_NEAR(w[0] + w[1] + w[2], 1.0, 1e-15);
  // The stencil reads three rows of a wider array, starting at the given element.
  std::vector<float> rows(15);
  for (int i = 0; i < 15; ++i) rows[i] = static_cast<float>(i * i);
  const std::array<double, 3> wx = {0.0, 1.0, 0.0}, wy = {0.0, 0.0, 1.0};
  EXPECT_EQ(lq::weighted_3x3(rows.data(), 5, 1, wx, wy), 144.0f);  // row 2, element 1 + 1
}

TEST(GridstatsLocalQuadratic, AxisPlacement) {
  struct Case {
    int32_t base, count;
    double offset;
    int32_t first;
    double centred;
  } cases[] = {
      {4, 10, 0.75, 3, 0.75},   // interior: the block's centre is the base cell
      {0, 10, 0.25, 0, -0.75},  // first cell: block starts at 0, centre one further on
      {9, 10, 0.4, 7, 1.4},     // last cell: block ends at it
      {1, 2, 0.5, -1, 1.5},     // two cells: the block reaches one beyond the grid
  };
  for (const Case& c : cases) {
    const auto p = lq::place_axis(c.base, c.count, c.offset);
    EXPECT_EQ(p.first, c.first);
    EXPECT_DOUBLE_EQ(p.offset, c.centred);
  }
}

}  // namespace
