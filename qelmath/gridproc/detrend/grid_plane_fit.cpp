#include "gridproc/detrend/grid_plane_fit.h"

#include <cmath>

namespace qel {

namespace {

double usable_scale(double d) { return std::isfinite(d) && d != 0.0 ? std::fabs(d) : 1.0; }

// Below this share of the product of the two spreads the cross term leaves no plane:
// the points lie on one line as far as single-precision data can tell.
constexpr double kSingularShare = 1.0e-9;

}  // namespace

PlaneSums::PlaneSums(double dx, double dy, double xc, double yc)
    : sx_(usable_scale(dx)), sy_(usable_scale(dy)), xc_(xc), yc_(yc), zc_(0.0) {}

void PlaneSums::add(double x, double y, double z) {
  if (n_ == 0) zc_ = z;
  const double u = (x - xc_) / sx_, v = (y - yc_) / sy_, w = z - zc_;
  ++n_;
  su_ += u;
  sv_ += v;
  sz_ += w;
  suu_ += u * u;
  svv_ += v * v;
  suv_ += u * v;
  suz_ += u * w;
  svz_ += v * w;
}

Plane PlaneSums::solve(double fallback) const {
  if (n_ == 0) return {static_cast<float>(fallback), 0.0f, 0.0f};
  const double n = static_cast<double>(n_);
  const double mu = su_ / n, mv = sv_ / n, mz = sz_ / n;
  // Sums about the points' own centre.
  const double cuu = suu_ - su_ * mu, cvv = svv_ - sv_ * mv, cuv = suv_ - su_ * mv;
  const double cuz = suz_ - su_ * mz, cvz = svz_ - sv_ * mz;
  const double det = cuu * cvv - cuv * cuv;
  const double z_mean = zc_ + mz;
  if (!(cuu > 0.0) || !(cvv > 0.0) || !(det > kSingularShare * cuu * cvv))
    return {static_cast<float>(z_mean), 0.0f, 0.0f};
  const double bu = (cuz * cvv - cvz * cuv) / det;
  const double bv = (cvz * cuu - cuz * cuv) / det;
  const double ax = bu / sx_, ay = bv / sy_;
  const double x_mean = xc_ + mu * sx_, y_mean = yc_ + mv * sy_;
  return {static_cast<float>(z_mean - ax * x_mean - ay * y_mean), static_cast<float>(ax),
          static_cast<float>(ay)};
}

}  // namespace qel
