#include "render/point_values/local_quadratic_values.h"

#include <algorithm>
#include <cmath>

#include "render/point_values/local_quadratic_points.h"

namespace qel {

int32_t geoval(std::span<const float> grid, const Ihdr& ihdr, const Dhdr& dhdr, int32_t npts,
               std::span<const double> x, std::span<const double> y, std::span<float> values) {
  const int32_t nc = ihdr[ih::NX], nr = ihdr[ih::NY];
  if (nc < 1 || nr < 1) return -1;
  const bool log = npts < 0;
  const size_t n = std::min({x.size(), y.size(), values.size()});
  std::fill_n(values.begin(), n, DUMMY_R4);

  const quad_points::Geometry g{dhdr[dh::X0], dhdr[dh::X1], dhdr[dh::Y0], dhdr[dh::Y1],
                                dhdr[dh::DX], dhdr[dh::DY], nc,           nr};
  auto node = [&](int32_t c, int32_t r) {
    if (c < 0 || c >= nc || r < 0 || r >= nr) return DUMMY_R4;
    const auto i = static_cast<size_t>(int64_t{r} * nc + c);
    if (i >= grid.size()) return DUMMY_R4;
    return std::isfinite(grid[i]) ? grid[i] : DUMMY_R4;
  };
  const quad_points::BlockReader read = [&](int32_t fc, int32_t fr) {
    std::array<float, 9> raw;
    for (int k = 0; k < 9; ++k) raw[k] = node(fc + k % 3, fr + k / 3);
    return std::optional(raw);
  };
  quad_points::BlockMemory memory(log);
  for (size_t i = 0; i < n; ++i) {
    const auto p = quad_points::locate(g, x[i], y[i]);
    if (!p) continue;
    const float a = node(p->c, p->r);
    if (local_quadratic::is_dummy_cell(a)) continue;
    if (std::abs(p->t) + std::abs(p->u) < double{0.001f}) {
      if (!log)
        values[i] = a;
      else if (auto v = local_quadratic::log_round_trip(a))
        values[i] = *v;
      continue;
    }
    auto v = quad_points::rule_value(g, *p, memory, read);
    if (!v) continue;
    if (log && *v > -1.0E10f) *v = local_quadratic::power_of_ten(*v);
    values[i] = *v;
  }
  return 0;
}

}  // namespace qel
