#include "modelling/rhoplus/array_utilities.h"

#include <utility>

namespace qel::rhoplus {

int32_t next_comb_gap(int32_t gap) {
  int32_t g = static_cast<int32_t>(static_cast<float>(gap) / 1.3f);
  if (g < 1) g = 1;
  if (g == 9 || g == 10) g = 11;
  return g;
}

void COMBSORT(std::span<double> x) {
  const int32_t n = static_cast<int32_t>(x.size());
  int32_t gap = n;
  bool swapped = true;
  while (gap > 1 || swapped) {
    gap = next_comb_gap(gap);
    swapped = false;
    for (int32_t i = 0; i + gap < n; ++i) {
      if (x[i + gap] < x[i]) {
        std::swap(x[i], x[i + gap]);
        swapped = true;
      }
    }
  }
}

void RANGE(std::span<const double> x, std::span<const double> w, double& xmin, double& xmax) {
  xmin = 1e39;
  xmax = -1e39;
  bool any = false;
  for (size_t i = 0; i < x.size() && i < w.size(); ++i) {
    if (w[i] > 0.0) {
      any = true;
      if (x[i] < xmin) xmin = x[i];
      if (x[i] > xmax) xmax = x[i];
    }
  }
  if (!any && !x.empty()) xmin = xmax = x[0];
}

int32_t MONOTONIC(std::span<const double> x) {
  const int32_t n = static_cast<int32_t>(x.size());
  if (n < 2) return 0;
  bool decreasing = true, increasing = true;
  for (int32_t i = 1; i < n; ++i) {
    decreasing = decreasing && x[i] < x[i - 1];
    increasing = increasing && x[i - 1] < x[i];
    if (!decreasing && !increasing) return i + 1;
  }
  return 0;
}

double SUMARR(std::span<const double> x) {
  double s = 0.0;
  for (double v : x) s += v;
  return s;
}

void INDEXI(std::span<const int32_t> keys, std::span<int32_t> idx) {
  const size_t n = idx.size();
  for (size_t i = 0; i < n; ++i) idx[i] = static_cast<int32_t>(i + 1);
  auto key = [&](size_t i) { return keys[static_cast<size_t>(idx[i] - 1)]; };
  auto sift = [&](size_t root, size_t end) {
    while (2 * root + 1 < end) {
      size_t child = 2 * root + 1;
      if (child + 1 < end && key(child) < key(child + 1)) ++child;
      if (!(key(root) < key(child))) return;
      std::swap(idx[root], idx[child]);
      root = child;
    }
  };
  for (size_t start = n / 2; start-- > 0;) sift(start, n);
  for (size_t end = n; end > 1; --end) {
    std::swap(idx[0], idx[end - 1]);
    sift(0, end - 1);
  }
}

void MATMUL(int32_t m, int32_t k, int32_t n, const double* a, const double* b, double* c) {
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < m; ++i) {
      double s = 0.0;
      for (int32_t l = 0; l < k; ++l) s += a[i + l * m] * b[l + j * k];
      c[i + j * m] = s;
    }
}

}  // namespace qel::rhoplus
