// Small array routines of the Rho+ family: sorting, index sorting, weighted range, sum,
// monotonicity and a plain matrix product. Arrays are passed as spans; positions that
// are returned count from 1.
#pragma once

#include <cstdint>
#include <span>

namespace qel::rhoplus {

// The gap that follows gap in a comb sort: gap / 1.3 in single precision, at least 1,
// with 9 and 10 raised to 11.
int32_t next_comb_gap(int32_t gap);
// Sorts x ascending by comb sort.
void COMBSORT(std::span<double> x);
// Smallest and largest x(i) among those with w(i) > 0; both x(1) when no weight is
// positive.
void RANGE(std::span<const double> x, std::span<const double> w, double& xmin, double& xmax);
// 0, or the 1-based position at which x stops being strictly increasing or decreasing.
int32_t MONOTONIC(std::span<const double> x);
double SUMARR(std::span<const double> x);
// idx (1-based positions) orders keys ascending (heap sort; ties in no set order).
void INDEXI(std::span<const int32_t> keys, std::span<int32_t> idx);
// c (m x n) = a (m x k) b (k x n), column-major.
void MATMUL(int32_t m, int32_t k, int32_t n, const double* a, const double* b, double* c);

}  // namespace qel::rhoplus
