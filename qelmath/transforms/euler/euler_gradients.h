// The gradient grids of Euler deconvolution in the convolution mode: x and y derivative
// kernels and a vertical-derivative kernel, each calibrated in amplitude on a synthetic
// dipole whose derivatives are known, run over the padded work grid into three scratch
// grids; the vertical gradient then has its mean over the input's valid cells removed.
#pragma once

#include <array>
#include <cstdint>

#include "common/byte_file.h"

namespace qel::transforms {

class TransformLog;

// Gradient of the potential (m.r)/R^3 of a dipole of moment m at (x0, y0, z0), seen at
// (x, y, z); all three 0 when R is not positive.
void DIPOLE_POTENTIAL_GRADIENT(float x0, float y0, float z0, float x, float y, float z, float mx,
                               float my, float mz, float& gx, float& gy, float& gz);
// The z derivatives of that gradient: gxz, gyz, gzz.
void DIPOLE_GRADIENT_Z_DERIVATIVE(float x0, float y0, float z0, float x, float y, float z, float mx,
                                  float my, float mz, float& gxz, float& gyz, float& gzz);

struct EulerGradientRequest {
  ByteFile* input = nullptr;  // NX x NY, 512-byte header, in `sense`
  ByteFile* work = nullptr;   // the padded work grid, ncols x nrows, rows as stored
  float hf = 0.0f;
  int32_t u = 1;  // kernels are 2u - 1 wide
  int32_t sense = 1;
  int32_t nx = 0, ny = 0;
  double dx = 1.0;
  int32_t ncols = 0, nrows = 0;
  int32_t oc = 0, orow = 0;  // the input's offsets in the padded grid
  float dummy = -1.0E32f;
  TransformLog* log = nullptr;
};

// The calibration ratios applied to the x (and y) and to the z kernels.
struct EulerGradientRatios {
  float x = 0.0f, z = 0.0f;
};

// Fills grids[0..2] (scratch, left open) with Tx, Ty, Tz. Returns the status of the last
// coefficient design, or -1 when a file fails.
int32_t EULER_GRADIENT_CONVOLUTION(const EulerGradientRequest& q, std::array<ByteFile, 3>& grids,
                                   EulerGradientRatios* ratios = nullptr);

}  // namespace qel::transforms
