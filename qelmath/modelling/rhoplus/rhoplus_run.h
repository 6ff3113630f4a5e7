// One Rho+ run: the data listing, the D+ fit and its refinement, the misfit tables and
// predictions file, and the spectral and layered-model reports, written to
// <dirname><root>.out and <dirname><root>.inp.
#pragma once

#include <cstdint>
#include <string_view>

namespace qel::rhoplus {

// Statuses of a run besides those of the routines it calls.
inline constexpr int32_t kNoRunName = -1001;       // blank root or no data
inline constexpr int32_t kNotMonotonic = -1006;    // frequencies neither rising nor falling
inline constexpr int32_t kNoUsableRho = -1009;     // no datum with a positive rho
inline constexpr int32_t kTooManyData = -1028;     // more data than the state holds
inline constexpr int32_t kFileNotCreated = -1029;  // a report file cannot be created

struct RunResults {
  int32_t nlev = 0;
  double chisq = 0.0, chiref = 0.0;
  bool nlev_set = false, chisq_set = false, chiref_set = false;
};

// data is the caller's 9 x ndata table (values 8 and 9 receive the predictions), model
// receives two values per level. dirname must end with the folder separator; only the
// part of root before its first blank names the files.
int32_t run_rhoplus(std::string_view dirname, std::string_view root, int32_t nbound, int32_t ndata,
                    float* data, int32_t ibase, float* model, RunResults& results);

// Converts the caller's data into the shared state and lists them on the report. 0,
// -1006 or -1009.
int32_t LISTDATA(int32_t ndata, const float* data);

}  // namespace qel::rhoplus
