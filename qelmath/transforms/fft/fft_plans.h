// The in-memory multi-dimensional complex FFT of the library, computed by single-precision
// FFTW. Layout: interleaved 32-bit (re, im) pairs, dimension 1 fastest. Sign +1 is
// exp(+2*pi*i*...) (space to wavenumber in this library), -1 the inverse; no scaling.
// One plan per shape is made once and kept until the library is reset or unloaded.
#pragma once

#include <cstdint>

namespace qel::transforms {

// Transforms `data` (2 * nn[0] * ... * nn[ndim-1] floats) in place. ndim <= 0 returns at
// once; a length below 1 leaves the data as they stand. Lengths that are not powers of
// two are transformed too, though no caller of the library makes them.
void fourn(float* data, int32_t ndim, const int32_t* nn, int32_t isign);

// Plans made from now on estimate instead of measuring (fast to make, slower to run):
// for tests. Plans already made are kept.
void set_fft_planning_estimate(bool estimate);
bool fft_planning_estimate();

// Plans the cache holds, for tests.
int64_t fft_plan_count();

// Measuring planner again, as the library starts.
void reset_fft_switches();

// Destroys every plan and FFTW's planner state; shapes used later are planned again.
// Waits for transforms that are running.
void release_fft_plans();

}  // namespace qel::transforms
