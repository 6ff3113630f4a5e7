#include "base/axis_steps.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace kestrine::base {

namespace {

constexpr std::array<double, 8> mantissas = {1, 1.2, 1.5, 2, 3, 5, 6, 8};

void check(float step) {
  if (!std::isfinite(step) || step == 0.0f) throw std::overflow_error("axis step out of range");
}

}  // namespace

void nice_tick_step(float minimum, float maximum, int32_t most_steps, float& step, float& low,
                    float& high) {
  step = 1.0f;
  if (!(maximum > minimum)) return;
  const float range = maximum - minimum;
  const double n = most_steps;
  std::size_t m = 0;  // index of the mantissa of the step

  while (double(range) / double(step) > n) {
    const double old_m = mantissas[m];
    const double new_m = m + 1 < mantissas.size() ? mantissas[m + 1] : 10.0;
    m = (m + 1) % mantissas.size();
    step = static_cast<float>(double(step) * (new_m / old_m));
    check(step);
  }
  while (double(range) / double(step) < n) {
    const double old_m = m == 0 ? 10.0 : mantissas[m];
    const std::size_t next = m == 0 ? mantissas.size() - 1 : m - 1;
    const auto smaller = static_cast<float>(double(step) * (mantissas[next] / old_m));
    check(smaller);
    if (double(range) / double(smaller) > n) break;
    step = smaller;
    m = next;
  }

  low = static_cast<float>(double(step) * std::nearbyint(double(minimum) / double(step)));
  while (low > minimum) low -= step;
  high = static_cast<float>(double(step) * std::nearbyint(double(maximum) / double(step)));
  while (high < maximum) high += step;
}

}  // namespace kestrine::base
