// Euler deconvolution of a grid file with its x, y and z derivative grids (or with
// derivatives formed here from the padded grid), streamed row by row through a rolling
// band of rows, with the summary written to the transform log.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/byte_file.h"
#include "transforms/euler/euler_window.h"

namespace qel::transforms {

class TransformLog;

struct EulerFilesRequest {
  TransformLog* log = nullptr;  // receives the summary lines; none when null
  std::string solutions;        // the solutions file
  ByteFile* input = nullptr;    // 512-byte header, nx x ny single reals
  int32_t sense = 1;            // storage sense of the input
  int32_t nx = 0, ny = 0;
  double dx = 0.0, dy = 0.0;
  double x1 = 0.0, y1 = 0.0;  // first column and first row
  float dummy = -1.0E32f;
  ByteFile* padded = nullptr;  // pnx x pny, rows from the south (derivatives formed here)
  int32_t pnx = 0, pny = 0;
  int32_t oc = 0, orow = 0;  // input column c is padded column c + oc, likewise rows
  // Nonzero: Tx, Ty, Tz are read from `derivatives` (pnx x pny grids, each read in the
  // storage sense its own header gives). Zero: they are formed from the padded grid.
  int32_t derivative_source = 1;
  std::array<ByteFile*, 3> derivatives{};
  int32_t filter_width = 0;             // of the vertical-derivative filter; in the title
  int32_t w = 0;                        // window size
  const float* coefficients = nullptr;  // filter quarter, (hf + 1)^2, first index fastest
  int32_t step = 1;
  EulerParameters params;
};

// Returns 0 or a status of euler_window.h (a positive value when the work rows cannot
// be had); `solutions` is set only when the file is written.
int32_t EULER_DECON_FILES(const EulerFilesRequest& q, int32_t& solutions);

// The derivatives formed for the cell at 1-based padded column p of the middle row of a
// band of 2hf + 1 padded rows (rows[m] the row at offset m - hf, hf >= 1): Tx and Ty
// from central differences over three rows, Tz from the symmetric filter whose quarter
// C(a, b) = coefficients[a + (hf + 1) b] weighs the four rotations of offset (a, b).
struct BandDerivatives {
  float tx = 0.0f, ty = 0.0f, tz = 0.0f;
};
BandDerivatives band_derivatives(const float* const* rows, int32_t hf, const float* coefficients,
                                 int32_t p, double dx, double dy);

// The vertical offset a single cell gives when the window is one cell: -N (T - B) over
// the gradient magnitude, when T > B and the magnitude exceeds 0.0001; NaN otherwise.
double single_point_offset(float t, float tx, float ty, float tz, const EulerParameters& p);

}  // namespace qel::transforms
