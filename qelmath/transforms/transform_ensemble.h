// The transform ensemble: up to 24 derived grids (derivatives, vertical integrals,
// total gradients, reduction to the pole, field components and VRMI) and a copy of the
// working grid from one saved forward transform, chosen by the bit mask `IPARAM(3)`.
// Each result is a Geosoft grid named after the output with a fixed suffix.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/byte_file.h"
#include "transforms/transform_sizes.h"
#include "transforms/working_grid.h"

namespace qel::transforms {

class TransformLog;

struct EnsembleRequest {
  std::string output;  // base of every result name
  TransformSizes sizes;
  WorkingGrid input;
  float lf = 0.0f, hf = 0.0f;
  std::array<int32_t, 3> options{};  // element 2 for the magnetic components
  // Declination and inclination (degrees) and the layer thickness (ground units).
  std::array<float, 8> magnetic{};
  ByteFile* coefficients = nullptr;  // the saved forward transform from byte 513
  float* fft = nullptr;              // work space of sizes.reals values
  TransformLog* log = nullptr;
  // When given, the detrended copy and every result also go to this file, row by row
  // from the north, one after the other.
  ByteFile* secondary = nullptr;
};

// Suffix of result b (0 to 24) and the name it is written under.
const char* ensemble_suffix(int32_t output);
std::string ensemble_result_name(const std::string& output, int32_t result);

// 0, or a non-zero status: ALLOCATION_FAILED for work storage, -1 for a file that fails.
int32_t MULTI_OUTPUT_TRANSFORM(const EnsembleRequest& q);

}  // namespace qel::transforms
