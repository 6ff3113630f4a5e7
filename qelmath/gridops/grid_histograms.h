// Histograms of grids and the display ranges clipped from them. The range lives in
// DHDR(14)-(15): the routines read it there and write the clipped range back, so that
// the caller's colouring and a later call use the same range.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/grid_header.h"

namespace qel {

constexpr int HISTOGRAM_BINS = 4096;
using Histogram4096 = std::array<int32_t, HISTOGRAM_BINS>;

// Status of a grid file that cannot be opened or whose sampled rows cannot be read.
constexpr int32_t HISTOGRAM_UNREADABLE = -3;

// 4096-bin histogram of every cell of the grid file, the range clipped by about
// `clip_percent` per cent of the counted values at each end when no range is given.
int32_t grid_file_histogram(std::string_view file, const Ihdr& ihdr, Dhdr& dhdr, float clip_percent,
                            Histogram4096& histogram);

struct Rectangle {
  double x1, x2, y1, y2;
};

// The same over a rectangle of the grid, sampling at most 513 columns and 513 rows.
int32_t grid_subset_histogram(std::string_view file, const Ihdr& ihdr, Dhdr& dhdr,
                              const Rectangle& rect, float clip_percent, Histogram4096& histogram);

// 4096-bin histogram of the sampled grid file and the equalising table that maps each
// bin to a level 1..4096 (left as it was when no value is counted).
int32_t grid_cumulative_histogram(std::string_view file, const Ihdr& ihdr, Dhdr& dhdr,
                                  float clip_percent, Histogram4096& histogram,
                                  Histogram4096& table);

struct ArrayHistogram {
  float bin_width = 0;
  float lower = 0;
  float upper = 0;
  bool has_bounds = false;  // false when the grid gave no range (the bounds stay as they were)
  int32_t counted = 0;
};

// Histogram of a grid in memory with histogram.size() bins, scaled so that the fullest
// bin is 1, with its cumulative distribution ending at 1; `kept` in (0, 1] clips the
// range so that (1 - kept)/2 of the values fall outside it at each end. May run the
// in-memory statistics, which write IHDR(16)-(17) and DHDR(10)-(13). Returns 0, or -1
// without columns, rows or bins.
int32_t grid_array_histogram(std::span<const float> grid, Ihdr& ihdr, Dhdr& dhdr, float kept,
                             std::span<float> histogram, std::span<float> cumulative,
                             ArrayHistogram& out);

}  // namespace qel
