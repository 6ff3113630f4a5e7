#include "qelgrid/viewer/display/read_increment.h"

#include "base/numbers.h"

#include <cmath>

namespace qelgrid::viewer {

int32_t compute_read_increment(int32_t max_cells, const GridIntegerHeader& ihdr,
                               const GridRealHeader& dhdr) {
  int32_t increment = 1;
  const double columns = ihdr[7];
  const double rows = ihdr[8];
  if (max_cells <= 0 || columns <= 64 || rows <= 64) return increment;
  const double dx = dhdr[4];
  const double dy = dhdr[5];
  // Cell sizes that are not positive would never bring the counts down: the loop would
  // not end.
  if (!(dx > 0) || !(dy > 0)) return increment;
  const double x_span = dhdr[1] - dhdr[0];
  const double y_span = dhdr[3] - dhdr[2];
  if (!std::isfinite(x_span / dx) || !std::isfinite(y_span / dy)) return increment;
  double nx = columns;
  double ny = rows;
  while (std::sqrt(nx * ny) > max_cells) {
    ++increment;
    nx = kestrine::base::round_half_even(x_span / dx / increment + 1);
    ny = kestrine::base::round_half_even(y_span / dy / increment + 1);
  }
  return increment;
}

}  // namespace qelgrid::viewer
