// Least-squares plane z = a0 + ax*x + ay*y through grid cells. The sums are kept about a
// provisional centre in cell units and the system is solved centred, so the singularity
// test is relative to the spread of the points and does not depend on the grid's units.
#pragma once

#include <cstdint>

namespace qel {

// A plane in the caller's frame (x and y in map units from its origin).
struct Plane {
  float a0 = 0.0f;
  float ax = 0.0f;
  float ay = 0.0f;
};

class PlaneSums {
 public:
  // dx, dy: cell sizes (a size of 0 or one that is not finite counts as 1); (xc, yc): a
  // provisional centre near the points, and the first point's z the provisional level,
  // which keeps the sums free of cancellation.
  PlaneSums(double dx, double dy, double xc, double yc);

  void add(double x, double y, double z);
  int64_t count() const { return n_; }

  // The fitted plane. With no point, or points that do not span a plane (one row, one
  // column, one cell, all on one line), a0 is the mean of the points (`fallback` when
  // there is none) and both slopes are 0.
  Plane solve(double fallback) const;

 private:
  double sx_, sy_, xc_, yc_, zc_;
  int64_t n_ = 0;
  double su_ = 0, sv_ = 0, sz_ = 0, suu_ = 0, svv_ = 0, suv_ = 0, suz_ = 0, svz_ = 0;
};

}  // namespace qel
