// The stitch line and the feather band: closing, resampling and the feather codes of the
// window cells round the line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/grid_header.h"
#include "stitching/stitch_line.h"

namespace {

using qel::stitch::Window;

// Feather codes of a window from (0, 0) with unit cells.
struct Codes {
  Window window;
  std::vector<float> cells;
  float at(double x, double y) const {
    const auto i = static_cast<size_t>(std::lround(x - window.west));
    const auto j = static_cast<size_t>(std::lround(y - window.south));
    return cells[j * static_cast<size_t>(window.nw) + i];
  }
};

Codes codes_for(std::vector<double> x, std::vector<double> y, float w, float e, int32_t n) {
  Codes c;
  c.window = {0.0, 0.0, n - 1.0, n - 1.0, n, n};
  c.cells.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
  const bool closed = qel::stitch::close_line(x, y, 1.0);
  const auto line = qel::stitch::measure_line(x, y, closed);
  qel::stitch::feather_codes(line, w, e, c.window, 1.0, 1.0, c.cells.data());
  return c;
}

float band(float d) {
  const float s = 1.0f - d;
  return s * s * (2.0f - s * s);
}

struct CellCase {
  const char* what;
  double x, y;
  float code;
};

TEST(StitchFeather, StraightLineFromWestToEast) {
  // W = 4, E = 4: the band reaches 4 north of the line, the window 8.
  const Codes c = codes_for({5, 15}, {10, 10}, 4.0f, 4.0f, 21);
  const CellCase cases[] = {
      {"south of the line is grid 1's side", 10, 7, -2.0f},
      {"far south within the reach", 10, 2, -2.0f},
      {"on the line the weight is 1", 10, 10, 1.0f},
      {"half a width north", 10, 12, 0.4375f},
      {"a quarter width north", 10, 11, band(0.25f)},
      {"one width north the weight is 0", 10, 14, 0.0f},
      {"between W and W + E is grid 2's side", 10, 16, -1.0f},
      {"beyond W + E nothing", 10, 19, qel::DUMMY_R4},
      {"beyond the west end", 3, 12, qel::DUMMY_R4},
      {"beyond the east end", 17, 8, qel::DUMMY_R4},
      {"at the segment's start", 5, 12, 0.4375f},
  };
  for (const CellCase& k : cases) EXPECT_FLOAT_EQ(c.at(k.x, k.y), k.code) << k.what;
}

TEST(StitchFeather, CornerRoundsTheOuterSideOfATurn) {
  // East, then south: a clockwise turn at (10, 10), whose outer side is the north-east.
  const Codes c = codes_for({2, 10, 10}, {10, 10, 2}, 4.0f, 4.0f, 21);
  const float r = static_cast<float>(std::sqrt(8.0) / 4.0);
  const CellCase cases[] = {
      {"beyond both segments, within the corner's reach", 12, 12, band(r)},
      {"beyond both, outside the reach", 17, 17, qel::DUMMY_R4},
      {"west of the southward segment is its right side", 8, 6, -2.0f},
      {"north of the eastward segment", 6, 12, 0.4375f},
  };
  for (const CellCase& k : cases) EXPECT_FLOAT_EQ(c.at(k.x, k.y), k.code) << k.what;
}

TEST(StitchFeather, EqualDistancesKeepTheEarlierSegment) {
  // The first segment has the cell (5, 2) on its left (the band); the last segment runs
  // the same way 4 north of it, so the cell lies as far on its right (grid 1's side).
  // The detour between them stays out of the cell's reach.
  const Codes c =
      codes_for({0, 10, 60, -50, -50, 0, 10}, {0, 0, -50, -50, 4, 4, 4}, 4.0f, 0.0f, 12);
  EXPECT_FLOAT_EQ(c.at(5, 2), 0.4375f);
}

TEST(StitchLine, ClosesWhenTheEndsMeet) {
  struct Case {
    const char* what;
    double last_x;
    bool closed;
  };
  const Case cases[] = {
      {"last point within DX of the first", 0.5, true},
      {"last point exactly DX from the first", 1.0, false},
      {"last point farther", 3.0, false},
  };
  for (const Case& k : cases) {
    std::vector<double> x{0, 10, 10, k.last_x}, y{0, 0, 10, 0};
    EXPECT_EQ(qel::stitch::close_line(x, y, 1.0), k.closed) << k.what;
    ASSERT_EQ(x.size(), k.closed ? 5u : 4u) << k.what;
    if (k.closed) {
      EXPECT_EQ(x[4], 10.0) << k.what;
      EXPECT_EQ(y[4], 0.0) << k.what;
    }
  }
}

TEST(StitchLine, ResamplesEveryCellInsideTheWindow) {
  // 3 east then 2 north: steps at 1, 2, 3 (the corner, still on the first segment), then
  // 4 and 5 on the second; the window keeps x >= 1 only.
  const auto line = qel::stitch::measure_line({0, 3, 3}, {0, 0, 2}, false);
  EXPECT_EQ(qel::stitch::resampling_steps(line, 1.0), 6);
  EXPECT_EQ(line.turn, (std::vector<int32_t>{0, -1, 0}));
  const Window window{1.0, -5.0, 10.0, 10.0, 10, 16};
  const auto points = qel::stitch::resample_line(line, 1.0, window);
  const std::vector<std::pair<double, double>> expected{{1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}};
  ASSERT_EQ(points.size(), expected.size());
  for (size_t k = 0; k < points.size(); ++k) {
    EXPECT_DOUBLE_EQ(points[k].x, expected[k].first) << k;
    EXPECT_DOUBLE_EQ(points[k].y, expected[k].second) << k;
  }
}

}  // namespace
