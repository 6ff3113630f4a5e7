#include "modelling/rhoplus/chi_squared.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gridio/text/unit_io.h"
#include "modelling/rhoplus/rhoplus_state.h"

namespace qel::rhoplus {
namespace {

// Q(a, h) with the continued fraction left in CHICF.
double upper_tail(int32_t nu, double chisq) {
  if (chisq < nu) {
    const std::vector<modelling::RecordValue> v = {
        std::string("chiq may be unreliable if chisq < nu")};
    modelling::write_free_form(modelling::kStandardOutput, v);
  }
  const double a = static_cast<float>(nu) / 2.0f;
  const double h = chisq / 2.0;
  double& cf = rhoplus_state().CHICF;
  cf = 1.0 / h;
  const int32_t m = static_cast<int32_t>(std::max(15.0f, std::sqrt(static_cast<float>(nu))));
  for (int32_t k = m; k >= 1; --k) cf = 1.0 / ((k - a) / (1.0 + k * cf) + h);
  return std::exp(a * std::log(h) - h - LOGGAMMA(a)) * cf;
}

}  // namespace

double LOGGAMMA(double x_in) {
  const double x = x_in - 1.0;
  const double t = x + 5.5;
  const double s = 1.0 + 76.18009173 / (x + 1.0) - 86.50532033 / (x + 2.0) +
                   24.01409822 / (x + 3.0) - 1.231739516 / (x + 4.0) + 0.00120858003 / (x + 5.0) -
                   5.36382e-6 / (x + 6.0);
  return (x + 0.5) * std::log(t) - t + std::log(2.50662827465 * s);
}

double CHIPROB(int32_t nu, double chisq) { return upper_tail(nu, chisq); }

double CHIINV(int32_t nu, double p) {
  double x = static_cast<float>(nu) + std::sqrt(18.0f * static_cast<float>(nu));
  for (int step = 0; step < 4; ++step) {
    const double q = upper_tail(nu, x);
    x = x + std::log(q / p) * rhoplus_state().CHICF * x;
  }
  return x;
}

}  // namespace qel::rhoplus
