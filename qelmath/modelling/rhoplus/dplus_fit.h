// The D+ best-fitting response: log apparent resistivity and phase as a constant plus a
// sum over intervals of the imaginary frequency axis, each with a weight from 0 to 1,
// found by bounded least squares on a grid of sample points that is then refined where
// the weights change.
#pragma once

#include <cstdint>

#include "modelling/rhoplus/rhoplus_state.h"

namespace qel::rhoplus {

// Refined grids keep at most this many points, so that a further added sample (the
// spectral report adds up to two) still fits the storage.
inline constexpr int32_t kMaxRefinedLambda = kMaxLambda - 2;

// The sample count a fit starts from: the larger of 90 and 2 NDATA + 60, replaced by the
// "nlambda" command when it gives one number of 3 or more; at most 449.
int32_t default_sample_count();

// Writes the rows of datum i (0-based) from row r of a (leading dimension nrows) and b:
// its rho row (when DRHO > 0), then its phase row (when DPHI > 0). The next free row.
int32_t datum_rows(int32_t i, int32_t nrows, int32_t r, double* a, double* b);
// Fills a (leading dimension nrows) and b for the current grid, termination and data:
// per datum its rho row (when DRHO > 0), then its phase row (when DPHI > 0).
void DPMATRIX(int32_t nrows, int32_t ndata, double* a, double* b);
// Apparent resistivity and phase of the current model at n frequencies: resp[2i] and
// resp[2i + 1].
void DPRESP(int32_t n, const double* f, double* resp);
// Replaces the grid by the refined sample points of the current solution.
void REFINELAM();
// The starting grid of sample points over the range of all FREQ entries (NLAM, LAMBDA),
// with the sampling diagnostics when VERBOSE.
void set_up_samples();
// Row count, variable limits and the whole matrix for the current grid and data.
void set_up_system();
// Builds the system for the current grid and solves it from a cold start; the squared
// residual norm, or 0 with the failing status.
double solve_current_grid(int32_t& status);
// The whole fit with npass refinement passes; chi-squared of the last solution.
double DPFIT(int32_t npass, int32_t& status);

}  // namespace qel::rhoplus
