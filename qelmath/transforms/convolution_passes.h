// Convolution filtering of a grid file row by row: a window of rows slides down the
// grid and each filtered row is written back once the window no longer needs it, so a
// grid can be filtered in place. Rows are addressed as stored (row 1 first after the
// 512-byte header); the header is never touched.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/byte_file.h"
#include "gridproc/extension/grid_array_output.h"

namespace qel::transforms {

class TransformLog;

// Row r (1-based, as stored) of a grid file of `columns` single reals.
bool read_stored_row(ByteFile& f, int32_t columns, int32_t r, float* row);
bool write_stored_row(ByteFile& f, int32_t columns, int32_t r, const float* row);

// The nx x ny general kernel correlated with the grid; coefficient row 1 meets the
// southern grid row (orientation: the storage sense). Border cells are 0. False when a
// row cannot be read or written or the window cannot be had.
bool CONVOLVE_GRID_GENERAL(int32_t nx, int32_t ny, const float* c, int32_t ncols, int32_t nrows,
                           float dummy, int32_t orientation, ByteFile& in, ByteFile& out);

// The ux x uy quadrant kernel applied with its four mirror cells folded, then the value
// the filter code asks for (total gradient, horizontal gradient, tilt family). Border
// cells hold `dummy`.
bool CONVOLVE_GRID_SYMMETRIC(int32_t ux, int32_t uy, const float* q, int32_t ncols, int32_t nrows,
                             float dummy, ByteFile& in, ByteFile& out);

// The pass the filter code's design asks for: the general n x n kernel (codes of 200
// and above, rows oriented by the storage sense) or the quadrant of (n - 1) / 2 + 1.
bool convolve_by_code(int32_t n, const float* c, int32_t ncols, int32_t nrows, float dummy,
                      int32_t sense, ByteFile& in, ByteFile& out);

// The field components of codes 312, 313, 314 into three scratch grids (left open) and
// their magnitude into the work grid. Returns the status of the last design, or -1 when
// a file fails.
int32_t VRMI_CONVOLUTION(int32_t ncols, int32_t nrows, int32_t sense, ByteFile& work,
                         std::array<ByteFile, 3>& components, int32_t n, float* c, float dummy);

// Where the passes' results go: grids of the input's window (nx x ny at px, py in the
// ncols x nrows padded work grid), with the input grid's holes.
struct WindowOutput {
  std::string output;  // every level is written under this name
  ByteFile* input = nullptr;
  int32_t nx = 0, ny = 0, sense = 1;
  double x0 = 0.0, y0 = 0.0, dx = 0.0, dy = 0.0;
  int32_t ncols = 0, nrows = 0, px = 0, py = 0;
  ByteFile* work = nullptr;
  TransformLog* log = nullptr;
};
using MultilayerOutput = WindowOutput;

// A new grid `name` of the window, the input's holes kept, no trend put back.
gridproc::GridArrayRequest window_grid_request(const WindowOutput& o, const std::string& name,
                                               float dummy);

// Continuation of the work grid to the levels RPARAM(1) + (k + 1/2) RPARAM(3) below
// RPARAM(2) (cells), each written as the output grid. Returns the last design's status;
// an increment that is not positive returns 0 at once.
int32_t MULTILAYER_CONTINUATION_CONVOLUTION(const MultilayerOutput& o, int32_t n, float* c,
                                            float dummy);

}  // namespace qel::transforms
