// One contour level over the runs of valid cells: a window of four grid rows around the
// current cell row, level-shifted, the crossings already placed on horizontal edges, and
// traces started at every crossing not yet taken.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "gridproc/contours/contour_file.h"
#include "gridproc/contours/contour_lines.h"
#include "gridproc/contours/contour_prep.h"
#include "gridproc/contours/contour_trace.h"

namespace qel::gridproc {

class ContourLevelPass {
 public:
  // `grid` is the grid file the preparation read; dx and dy are the cell sizes.
  ContourLevelPass(ByteFile& grid, const ContourGrid& g, double dx, double dy);

  // Contours `level` into `out` under `label`. False when a grid row cannot be read.
  bool run(float level, const std::string& label, ContourFileWriter& out);

 private:
  // Edge state of a cell column: slot 0 its top edge, slot 1 its bottom edge.
  struct EdgeState {
    std::array<double, 2> position{};
    std::array<uint8_t, 2> state{};
    std::array<uint8_t, 2> boundary{};
  };
  static constexpr uint8_t HANDED_DOWN = 1;  // top: from the row above; bottom: taken
  static constexpr uint8_t USED = 255;

  float& w(int32_t row, int32_t column) {
    return window_[static_cast<size_t>(row - 1)][static_cast<size_t>(column)];
  }
  bool load_row(int32_t window_row, int32_t grid_row);
  bool move_window(int32_t from, int32_t to);
  void clear_edges(bool keep_bottoms);
  void set_boundaries(int32_t r, int32_t c1, int32_t c2);
  void extend_window_edges(int32_t r);
  void search(int32_t r, int32_t c1, int32_t c2);

  // Tracing of one piece (see contour_level_trace.cpp).
  void trace(ContourDirection start, int32_t f, int32_t r, int32_t c1, int32_t c2);
  double side_crossing(int32_t column);
  double top_crossing(int32_t c, bool mark_used);
  double bottom_crossing(int32_t c);
  int64_t edge_key(int32_t grid_row, int32_t c) const {
    return 10 * (int64_t{grid_row} * g_.nc + c) + 1;
  }

  ByteFile& grid_;
  const ContourGrid& g_;
  double dx_, dy_;
  float level_ = 0.0f;
  std::array<std::vector<float>, 4> window_;
  std::vector<float> row_;
  std::vector<EdgeState> edges_;
  // Column runs that begin (end) at each cell row, by cell column ascending.
  std::vector<std::vector<int32_t>> starting_, ending_;
  std::vector<ContourPoint> piece_;
  ContourLevelLines* lines_ = nullptr;
  bool read_ok_ = true;
};

}  // namespace qel::gridproc
