// Row work shared by the grid detrending routines: where each row's and column's valid
// cells begin and end, the plane's y of a row, and a row with the plane removed or the
// plane itself.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gridproc/detrend/grid_plane_fit.h"

namespace qel {

// Valid for the mean and the fit: finite and above -1.0E30.
bool is_fit_value(float v);

// The first and last valid cells of every row and column (0-based positions, -1 when
// there is none) with their values, and the sum and count of the valid values.
class ValidSpans {
 public:
  struct End {
    int32_t at = -1;
    float z = 0.0f;
  };

  ValidSpans(int32_t columns, int32_t rows);
  // Row `row` (0-based, in the order the caller numbers rows).
  void add_row(int32_t row, std::span<const float> cells);

  int64_t count() const { return count_; }
  double mean() const { return count_ > 0 ? sum_ / static_cast<double>(count_) : 0.0; }

  std::vector<End> row_first, row_last, column_first, column_last;

 private:
  double sum_ = 0.0;  // double: a long single-precision sum drifts far from the mean
  int64_t count_ = 0;
};

// y of row `row` (1-based): (row-1)*dy for storage sense 1, (rows-row+1)*dy otherwise.
double plane_y(int32_t sense, int32_t rows, int32_t row, double dy);

// Cells first..last (0-based, none when first > last) above -1.0E32 lose the plane,
// x = dx * column.
void remove_plane_from_span(std::span<float> cells, int32_t first, int32_t last, const Plane& plane,
                            double dx, double y);

// The plane at 0-based column `column` of a row at `y`.
float plane_value(const Plane& plane, double dx, int32_t column, double y);

// Every cell becomes the plane's value.
void fill_plane_row(std::span<float> cells, const Plane& plane, double dx, double y);

}  // namespace qel
