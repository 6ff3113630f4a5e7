// Elimination without pivoting of a complex-symmetric band system stored as its upper
// half-band, column-major: entry (n, d) couples equation n with equation n + d.
#pragma once

#include <complex>
#include <cstdint>

namespace qel::mt2d {

// Rows of the solver's band matrix: 240 node columns by 64 node rows.
inline constexpr int32_t kBandRows = 15360;
// Band columns: the diagonal and up to 65 upper diagonals.
inline constexpr int32_t kBandColumns = 66;

// amat(n, d), n = 1..n_eq, d = 0..nb-1, at amat[(n - 1) + d * rows]. Solves in place: b
// receives the solution and amat its factors. Only entries equal to complex zero are passed
// over; the divisions are formed in double precision.
void band_solve(int32_t n_eq, int32_t nb, std::complex<float>* amat, std::complex<float>* b,
                int32_t rows = kBandRows);

}  // namespace qel::mt2d
