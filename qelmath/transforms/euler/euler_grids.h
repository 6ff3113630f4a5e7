// Euler deconvolution of five grids held in memory (Tx, Ty, Tz, the field T and the
// observation elevation), written as a solutions file.
#pragma once

#include <cstdint>
#include <string>

#include "transforms/euler/euler_window.h"

namespace qel::transforms {

struct EulerGridsRequest {
  std::string solutions;  // the solutions file
  int32_t w = 0;          // window size, also reported as the filter width
  int32_t step = 1;
  double x1 = 0.0, y1 = 0.0;  // first column and first row
  double dx = 0.0, dy = 0.0;
  int32_t nx = 0, ny = 0;
  // Five grids of nx * ny cells one after another, each row by row from row 1.
  const float* grids = nullptr;
  EulerParameters params;
};

// Returns 0 or a status of euler_window.h; `solutions` is set only when the file is
// written.
int32_t euler_decon_grids(const EulerGridsRequest& q, int32_t& solutions);

}  // namespace qel::transforms
