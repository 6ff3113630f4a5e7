#include "modelling/fieldmodels/frame_rotation.h"

namespace qel::fieldmodels {

void rotate_frame(Vector3& v1, Vector3& v2, int32_t idir, const Matrix3& a) {
  const auto at = [&](int i, int j) { return a[static_cast<size_t>(i + 3 * j)]; };
  if (idir > 0) {
    for (int i = 0; i < 3; ++i)
      v2[static_cast<size_t>(i)] = at(i, 0) * v1[0] + at(i, 1) * v1[1] + at(i, 2) * v1[2];
  } else {
    for (int i = 0; i < 3; ++i)
      v1[static_cast<size_t>(i)] = at(0, i) * v2[0] + at(1, i) * v2[1] + at(2, i) * v2[2];
  }
}

}  // namespace qel::fieldmodels
