// One component of the transform ensemble: the operator settings of a component index
// and the operator applied to the transform array, with its spectrum and its
// back-transformed values optionally kept in anonymous scratch files.
#pragma once

#include <array>
#include <cstdint>

#include "common/byte_file.h"
#include "transforms/transform_sizes.h"

namespace qel::transforms {

// Loads the filter parameter block with the settings of component `index` (1 to 24);
// any other index changes nothing. `magnetic` holds the declination and inclination.
void SET_COMPONENT_OPERATOR(int32_t index, float lf, float hf,
                            const std::array<int32_t, 3>& options,
                            const std::array<float, 8>& magnetic);

struct ComponentTransform {
  TransformSizes sizes;
  float lf = 0.0f, hf = 0.0f;
  std::array<int32_t, 3> options{};
  std::array<float, 8> magnetic{};
  double x0 = 0, y0 = 0, dx = 0, dy = 0;  // south-west input cell, for the dump header
  float* fft = nullptr;
};

// Applies the operator of `index` (dividing by NN1 x NN2 first when `scale`), writes the
// spectrum to `dump` when asked and it is not open yet, transforms back and writes the
// padded window to `kept` when asked and it is not open yet. False when a file fails.
bool TRANSFORM_COMPONENT(const ComponentTransform& t, int32_t index, bool keep, ByteFile& kept,
                         bool dump, ByteFile& dump_file, bool scale);

// Row r (1-based) of a component file: NX' reals, rows in transform-array order.
bool read_kept_row(ByteFile& file, const TransformSizes& s, int32_t r, float* row);

}  // namespace qel::transforms
