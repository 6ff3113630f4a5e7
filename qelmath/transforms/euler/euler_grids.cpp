#include "transforms/euler/euler_grids.h"

#include <cmath>

namespace qel::transforms {

namespace {

constexpr float kValidAbove = -1.0E30f;
enum Grid : size_t { TX = 0, TY, TZ, T, ELEVATION };

// The number of window centres along an axis of n cells.
int32_t centre_count(int32_t n, int32_t w, int32_t step) {
  const int64_t count = (int64_t{n} + step - 2 * int64_t{w} - 1) / step;
  return count > 0 ? static_cast<int32_t>(count) : 0;
}

class GridCells {
 public:
  explicit GridCells(const EulerGridsRequest& q)
      : g_(q.grids), nx_(q.nx), cells_(static_cast<size_t>(q.nx) * static_cast<size_t>(q.ny)) {}
  // Grid k at 1-based column c and row r.
  float at(Grid k, int32_t c, int32_t r) const {
    return g_[k * cells_ + static_cast<size_t>(r - 1) * static_cast<size_t>(nx_) +
              static_cast<size_t>(c - 1)];
  }
  bool all_valid(int32_t c, int32_t r) const {
    for (size_t k = TX; k <= ELEVATION; ++k)
      if (!(at(static_cast<Grid>(k), c, r) > kValidAbove)) return false;
    return true;
  }

 private:
  const float* g_;
  int32_t nx_;
  size_t cells_;
};

}  // namespace

int32_t euler_decon_grids(const EulerGridsRequest& q, int32_t& solutions) {
  if (q.step < 1 || q.w < 1) return kEulerBadStep;
  if (const int32_t status = euler_parameter_status(q.params); status != 0) return status;
  const EulerParameters& p = q.params;
  auto window = EulerWindow::for_size(q.w);
  EulerSolutionsFile file;
  if (!file.create(q.solutions, p, q.w, q.step)) {
    file.discard();
    return kEulerFileFailed;
  }
  int32_t count = 0;
  const GridCells cells(q);
  const int32_t k = (q.w - 1) / 2;
  const int32_t rows = centre_count(q.ny, q.w, q.step);
  const int32_t columns = centre_count(q.nx, q.w, q.step);
  for (int32_t ir = 0; ir < rows; ++ir) {
    const int32_t rc = q.w + 1 + ir * q.step;
    for (int32_t ic = 0; ic < columns; ++ic) {
      const int32_t cc = q.w + 1 + ic * q.step;
      const float zc = cells.at(ELEVATION, cc, rc);
      if (!(zc > kValidAbove)) continue;
      window->clear();
      for (int32_t j = -k; j <= k; ++j) {
        for (int32_t i = -k; i <= k; ++i) {
          const int32_t c = cc + i, r = rc + j;
          if (!cells.all_valid(c, r)) continue;
          window->add(cells.at(TX, c, r), cells.at(TY, c, r), cells.at(TZ, c, r), cells.at(T, c, r),
                      static_cast<float>(i * q.dx), static_cast<float>(j * q.dy),
                      cells.at(ELEVATION, c, r) - zc, p);
        }
      }
      if (window->points() < 4) continue;
      const EulerEstimate e = window->solve(p);
      if (e.verdict != EulerVerdict::accepted) continue;
      // The level written is raised by the centre's elevation; the tests used the
      // level relative to it.
      EulerSolution s;
      s.Z = static_cast<double>(zc) + e.Z;
      s.X = static_cast<float>((cc - 1) * q.dx + q.x1 + e.b[0]);
      s.Y = static_cast<float>((rc - 1) * q.dy + q.y1 + e.b[1]);
      s.FIT = std::fabs(e.r3) / std::fabs(s.Z) * 100.0;
      s.Dist = -std::sqrt(e.b[0] * e.b[0] + e.b[1] * e.b[1] + s.Z * s.Z);
      if (!file.write(s)) {
        file.discard();
        return kEulerFileFailed;
      }
      ++count;
    }
  }
  if (!file.close()) {
    file.discard();
    return kEulerFileFailed;
  }
  solutions = count;
  return 0;
}

}  // namespace qel::transforms
