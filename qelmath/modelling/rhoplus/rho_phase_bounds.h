// Rho+ bounds: at every frequency whose rho or phase error was given as zero, the
// smallest and largest apparent resistivity (or phase) a D+ model can predict there while
// fitting all data to an acceptable chi-squared. An extra datum with a tiny error is
// moved away from the best model's value and the whole system refitted at each step; the
// root finder locates the value at which the best chi-squared meets the target.
#pragma once

#include <cstdint>

namespace qel::rhoplus {

// The first two samples of a bound search do not bracket the target (the root finder).
inline constexpr int32_t kBoundSearchFailed = -1004;

// Requested bounds into NBND and BNDFRQ (sorted ascending: phase entries, as negative
// frequencies, first). found: -1 when there is at least one, else 0. status = 0.
void BNDFREQ(int32_t nbound, int32_t& found, int32_t& status);
// Sample points, row count and variable limits for the data with the extra datum first.
void BNDSETUP();
// Rewrites the row of the extra datum (always the first row); irow is not read.
void BNDROW(int32_t nrows, int32_t irow, double* amat, double* bvec);
// One step of the search for a bound as a function: the next trial value after j samples
// d(1..j) with chi-squared c(1..j) (1-based arrays; the root finder may write d(j + 1)).
// 0 with status -1004 when the root finder fails.
double NEXTD(int32_t j, double* d, const double* c, double target, double first, int32_t& status);

// The bounds of the current best fit, their tables on the report and, when asked for,
// the ".bnd" file. ndata and data are the caller's table (only the failure report writes
// its predictions into it). bndflag: -1 when bounds were sought, else 0. status: 0, -1004
// or a least-squares failure.
void RPBOUND(int32_t nbound, int32_t ndata, float* data, int32_t& bndflag, int32_t& status);

}  // namespace qel::rhoplus
