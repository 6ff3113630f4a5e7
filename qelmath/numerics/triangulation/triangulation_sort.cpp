// Index sorts, reordering by an index, and the small geometric and integer helpers
// of the triangulation family.
#include <cmath>
#include <cstdint>
#include <utility>

#include "numerics/triangulation/triangulation.h"

namespace qel::tri {

void sort_index_middle(int32_t n, const double* a, int32_t* ind) {
  for (int32_t i = 0; i < n; ++i) ind[i] = i + 1;
  if (n < 2) return;
  sort_by_key_middle(n, ind, [&](int32_t k) { return a[k - 1]; });
}

template <typename K>
void sort_index_singleton(int32_t n, const K* a, int32_t* ind) {
  for (int32_t i = 0; i < n; ++i) ind[i] = i + 1;
  if (n < 1) return;
  const auto key = [&](int32_t pos) { return a[ind[pos - 1] - 1]; };
  const auto swap_at = [&](int32_t i, int32_t j) { std::swap(ind[i - 1], ind[j - 1]); };
  int32_t stack_lo[64], stack_hi[64];
  int top = 0;
  int32_t i = 1, j = n;
  float r = 0.375f;

  enum class Step { Top, Partition, Pop, Small } step = Step::Top;
  for (;;) {
    switch (step) {
      case Step::Top:
        if (i >= j) {
          step = Step::Pop;
          break;
        }
        if (r <= 0.5898437f)
          r += 0.0390625f;
        else
          r -= 0.21875f;
        step = Step::Partition;
        break;
      case Step::Partition: {
        int32_t k = i;
        const int32_t ij = i + static_cast<int32_t>(r * static_cast<float>(j - i));
        K t = key(ij);
        if (key(i) > t) {
          swap_at(i, ij);
          t = key(ij);
        }
        int32_t l = j;
        if (key(j) < t) {
          swap_at(j, ij);
          t = key(ij);
          if (key(i) > t) {
            swap_at(i, ij);
            t = key(ij);
          }
        }
        for (;;) {
          do --l;
          while (key(l) > t);
          do ++k;
          while (key(k) < t);
          if (k > l) break;
          swap_at(k, l);
        }
        // The larger part waits on the stack.
        if (l - i > j - k) {
          stack_lo[top] = i;
          stack_hi[top] = l;
          i = k;
        } else {
          stack_lo[top] = k;
          stack_hi[top] = j;
          j = l;
        }
        ++top;
        step = Step::Small;
        break;
      }
      case Step::Pop:
        if (top == 0) return;
        --top;
        i = stack_lo[top];
        j = stack_hi[top];
        step = Step::Small;
        break;
      case Step::Small:
        if (j - i >= 11) {
          step = Step::Partition;
        } else if (i == 1) {
          step = Step::Top;
        } else {
          // Straight insertion; the element before the range stops the scan.
          for (int32_t pos = i + 1; pos <= j; ++pos) {
            const int32_t idx = ind[pos - 1];
            const K t = a[idx - 1];
            int32_t q = pos - 1;
            while (key(q) > t) {
              ind[q] = ind[q - 1];
              --q;
            }
            ind[q] = idx;
          }
          step = Step::Pop;
        }
        break;
    }
  }
}

template <typename T>
void permute_by_index(int32_t n, int32_t* ind, T* a) {
  for (int32_t i = 1; i <= n; ++i) {
    if (ind[i - 1] <= 0) continue;
    const T saved = a[i - 1];
    int32_t j = i;
    for (;;) {
      const int32_t k = ind[j - 1];
      ind[j - 1] = -k;
      if (k == i) {
        a[j - 1] = saved;
        break;
      }
      a[j - 1] = a[k - 1];
      j = k;
    }
  }
  for (int32_t i = 0; i < n; ++i) ind[i] = -ind[i];
}

template <typename T>
void reorder(int32_t n, int32_t iflag, T* a, T* b, T* c, int32_t* ind) {
  if (n < 1) return;
  if constexpr (sizeof(T) == sizeof(double))
    sort_index_middle(n, a, ind);
  else
    sort_index_singleton<T>(n, a, ind);
  if (iflag <= 0) return;
  permute_by_index<T>(n, ind, a);
  if (iflag == 1) return;
  permute_by_index<T>(n, ind, b);
  if (iflag == 2) return;
  permute_by_index<T>(n, ind, c);
}

void shift_block(int32_t nfrst, int32_t nlast, int32_t kk, int32_t* iarr) {
  if (kk == 0 || nlast < nfrst) return;
  if (kk < 0) {
    for (int32_t i = nfrst; i <= nlast; ++i) iarr[i + kk - 1] = iarr[i - 1];
  } else {
    for (int32_t i = nlast; i >= nfrst; --i) iarr[i + kk - 1] = iarr[i - 1];
  }
}

void circumcircle(double x1, double y1, double x2, double y2, double x3, double y3, bool ratio,
                  Circle& c) {
  const double u1 = x3 - x2, u2 = x1 - x3, u3 = x2 - x1;
  const double v1 = y3 - y2, v2 = y1 - y3, v3 = y2 - y1;
  c.sa = (u1 * v2 - u2 * v1) / 2.0;
  if (c.sa == 0) {
    if (ratio) c.ar = 0;
    return;
  }
  const double d1 = x1 * x1 + y1 * y1, d2 = x2 * x2 + y2 * y2, d3 = x3 * x3 + y3 * y3;
  const double fa = 4.0 * c.sa;
  c.xc = -(d1 * v1 + d2 * v2 + d3 * v3) / fa;
  c.yc = (d1 * u1 + d2 * u2 + d3 * u3) / fa;
  c.cr = std::hypot(c.xc - x1, c.yc - y1);
  if (ratio) {
    const double perimeter = std::hypot(u1, v1) + std::hypot(u2, v2) + std::hypot(u3, v3);
    c.ar = 2.0 * std::abs(c.sa) / (c.cr * perimeter);
  }
}

namespace {
// Smallest product base * f with f built from the given primes, f * base >= n; best is
// the smallest found so far (bounded by 2147483647).
void smallest_product(int64_t n, int64_t value, const int64_t* primes, int count, int64_t& best) {
  if (value >= n) {
    if (value < best) best = value;
    return;
  }
  if (count == 0) return;
  for (int64_t v = value; v < best; v *= primes[0])
    smallest_product(n, v, primes + 1, count - 1, best);
}
}  // namespace

int32_t smooth_length(int32_t n) {
  static constexpr int64_t kEvenPrimes[6] = {2, 3, 5, 7, 11, 13};
  static constexpr int64_t kOddPrimes[5] = {3, 5, 7, 11, 13};
  const int64_t limit = 2147483647;
  int64_t best = limit + 1;
  if (n % 2 == 0)
    smallest_product(n, 2, kEvenPrimes, 6, best);  // at least one factor 2
  else
    smallest_product(n, 1, kOddPrimes, 5, best);
  return best > limit ? static_cast<int32_t>(limit) : static_cast<int32_t>(best);
}

template void sort_index_singleton<float>(int32_t, const float*, int32_t*);
template void sort_index_singleton<double>(int32_t, const double*, int32_t*);
template void sort_index_singleton<int32_t>(int32_t, const int32_t*, int32_t*);
template void permute_by_index<double>(int32_t, int32_t*, double*);
template void permute_by_index<float>(int32_t, int32_t*, float*);
template void permute_by_index<int32_t>(int32_t, int32_t*, int32_t*);
template void reorder<double>(int32_t, int32_t, double*, double*, double*, int32_t*);
template void reorder<float>(int32_t, int32_t, float*, float*, float*, int32_t*);

}  // namespace qel::tri
