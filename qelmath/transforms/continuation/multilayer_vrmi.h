// Multilayer VRMI: the ground split into horizontal slices that double in thickness with
// depth; the magnitude of each slice's anomalous field vector, summed over the slices,
// replaces the padded work grid.
#pragma once

#include <cstdint>

#include "common/byte_file.h"
#include "transforms/transform_sizes.h"

namespace qel::transforms {

class TransformLog;

// The depth the slices fill: the layer thickness (cells) times the cell width when it is
// given, else a tenth of the grid's width, at most 2500.
float vrmi_total_depth(float thickness_cells, double de, double x_west, double x_east);

// n slices of thicknesses h, 2h, 4h, ... filling `depth`, the top slice not thinner than
// the mean cell size allows.
struct VrmiSlices {
  int32_t count = 0;
  float top_thickness = 0.0f;  // ground units
};
VrmiSlices vrmi_slices(float depth, double de, double dv);

struct MultilayerVrmiRequest {
  TransformSizes sizes;
  int32_t sense = 1;  // of the padded work grid
  double x_west = 0, x_east = 0;
  double de = 0, dv = 0;
  ByteFile* work = nullptr;      // the padded work grid, receives the summed magnitudes
  ByteFile* spectrum = nullptr;  // the (pre-filtered) forward transform from byte 513
  float* fft = nullptr;
  TransformLog* log = nullptr;
};

inline constexpr int32_t kVrmiNoMemory = -1;
inline constexpr int32_t kVrmiFileFailed = -2;

// 0, or a negative status when an array or a file fails. The field direction in the
// filter parameter block is as on entry afterwards.
int32_t MULTILAYER_VRMI(const MultilayerVrmiRequest& q);

}  // namespace qel::transforms
