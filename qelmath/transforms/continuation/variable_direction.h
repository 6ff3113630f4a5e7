// Reduction to the pole and VRMI with a field direction that varies over the grid: the
// grid is transformed once per panel of a lattice with the direction at the panel's
// centre, and each output cell is a biquadratic blend of the 3 x 3 panels around it.
#pragma once

#include <cstdint>
#include <string>

#include "common/byte_file.h"
#include "transforms/continuation/panel_lattice.h"
#include "transforms/transform_sizes.h"

namespace qel::transforms {

class TransformLog;

struct PanelRequest {
  std::string output;  // the output grid; the direction grids and work files take its base
  int32_t ne = 0, nv = 0;
  GridExtents extents;
  double de = 0, dv = 0;
  TransformSizes sizes;          // nn1, nn2, ox, oy, reals
  float* fft = nullptr;          // the forward transform on entry; overwritten
  ByteFile* spectrum = nullptr;  // the forward transform from byte 513
  ByteFile* input = nullptr;     // the grid transformed, 4-byte reals after 512 bytes
  int32_t input_sense = 1;
  TransformLog* log = nullptr;
};

inline constexpr int32_t kPanelsDirectionMissing = -1;
inline constexpr int32_t kPanelsDirectionNotFloat = -2;
inline constexpr int32_t kPanelsDirectionShort = -3;
inline constexpr int32_t kPanelsNoDirection = -4;  // a panel centre the grids do not cover
inline constexpr int32_t kPanelsTooMany = -5;
inline constexpr int32_t kPanelsNoMemory = -6;
inline constexpr int32_t kPanelsFileFailed = -7;

// Writes the output grid and "<base>_panels.dxf". 0, or a negative status with no panel
// grid and no output grid left.
int32_t VARIABLE_RTP_BY_PANELS(const PanelRequest& q);

// The field components by panels into "<base>_Tx.grd", "_Ty.grd" and "_Tz.grd", and the
// magnitude of the mean-removed components as the output grid. `hf` is the
// high-wavenumber cut-off of the component operators.
int32_t VARIABLE_VRMI_BY_PANELS(const PanelRequest& q, float hf);

// The three-point Lagrange weight of node k (-1, 0, 1) at t.
double lagrange_weight(int32_t k, double t);

// The panel below or at a cell's lattice coordinate u, kept one panel inside the outer
// ones, and the cell's offset from it.
struct PanelPosition {
  int32_t panel = 0;
  double t = 0.0;
};
PanelPosition panel_position(double u, int32_t half_count);

}  // namespace qel::transforms
