// Multilayer continuation: the field continued to a series of levels from one saved
// forward transform, each level's output window stacked in a raw volume file (rows from
// the north, no header), and the volume turned into a 3-D mesh and model with derived
// gradient models and the ridge points of the horizontal gradient.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "transforms/transform_sizes.h"
#include "transforms/working_grid.h"

namespace qel::transforms {

class TransformLog;

inline constexpr int32_t kMultilayerBadLevels = -1;
inline constexpr int32_t kMultilayerFileFailed = -2;
inline constexpr int32_t kMultilayerNoMemory = -3;

// The layers of the model for the levels in the filter parameter block (start, end and
// increment in cells): trunc((end - start) / increment), less one when the end falls
// short of the last layer's base (32-bit arithmetic).
int32_t continuation_layer_count(float start, float end, float increment);

struct ContinuationLevels {
  TransformSizes sizes;  // nx, ny: the output window; nn1, nn2, ox, oy, reals
  WorkingGrid input;     // its dummies are carried into every level
  ByteFile* volume = nullptr;
  ByteFile* spectrum = nullptr;  // the forward transform from byte 513
  float* fft = nullptr;
  int32_t operator_code = 114;  // 103 continues the layer operator instead
  TransformLog* log = nullptr;
};

// Levels start + (k - 1/2) x increment while below the end; the block's start level is
// restored afterwards. Returns the number of levels written, or a negative status (an
// increment that does not advance, a failed file).
int32_t MULTILAYER_CONTINUATION_FFT(const ContinuationLevels& q);

struct ContinuationGeometry {
  std::string output;  // the output grid name; the model files take its base
  int32_t ncols = 0, nrows = 0;
  double x0 = 0, y0 = 0;  // western column, southern row
  double dx = 0, dy = 0;
};

// The ".msh" and ".mod" files and the derived models from the volume. Writes nothing
// when the levels give no layer. 0, or a negative status with no model file left.
int32_t WRITE_CONTINUATION_MODEL(const ContinuationGeometry& g, ByteFile& volume);

// The model in memory: V(x, y, layer) with x fastest, rows from the south, layer 1 on top.
struct ContinuationModel {
  int32_t ncols = 0, nrows = 0, nz = 0;
  std::vector<double> x, y, z, t;  // column and row centres, layer centres, thicknesses
  float* v = nullptr;
  size_t at(int32_t column, int32_t row, int32_t layer) const {
    return (static_cast<size_t>(layer) * static_cast<size_t>(nrows) + static_cast<size_t>(row)) *
               static_cast<size_t>(ncols) +
           static_cast<size_t>(column);
  }
};

// "_vgrad.mod", "_theta.mod", "_AS.mod", "_hgrad.mod" and "_extrema.dat" beside `base`;
// V is overwritten. 0, or a negative status.
int32_t WRITE_CONTINUATION_DERIVED_MODELS(const std::string& base, float min_gradient,
                                          ContinuationModel& m);

// A model value: 12 characters with 5 decimals, fixed-point when it fits, else exponent.
std::string model_value_field(double value);

}  // namespace qel::transforms
