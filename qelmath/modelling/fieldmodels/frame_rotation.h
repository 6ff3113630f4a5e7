// A 3x3 rotation (stored column by column) applied to a vector, or its transpose.
#ifndef QELMATH_MODELLING_FIELDMODELS_FRAME_ROTATION_H
#define QELMATH_MODELLING_FIELDMODELS_FRAME_ROTATION_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace qel::fieldmodels {

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<double, 9>;  // element (i, j) at i + 3 j, 0-based

// idir > 0: v2 = A v1; otherwise v1 = A^T v2.
void rotate_frame(Vector3& v1, Vector3& v2, int32_t idir, const Matrix3& a);

}  // namespace qel::fieldmodels

#endif
