// One MT response run: read the Occam startup, data and model files into the shared
// storage, solve once, and write the response file and its two listings.
#pragma once

#include <cstdint>
#include <string>

#include "modelling/mt2d/occam_readers.h"

namespace qel::mt2d {

struct ResponseRun {
  // Set once the startup file has been read in full.
  bool startup_read = false;
  StartupFile startup;
  // Set once the outputs have been written (also when a write failed).
  bool misfit_set = false;
  float misfit = 0;
};

// Status: 0; positive when the startup file cannot be opened; the readers' negative
// statuses; kOutputNameClash when an output name would replace an input or another
// output (nothing is written or deleted then); the writer's statuses.
int32_t run_mt2d_response(const std::string& startup_file, const std::string& response_file,
                          ResponseRun& run);

// True when two names lead to one file: the same normal absolute path, or, when both
// exist, the same file through links.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// Small helpers of the family: the sum of the squares of n reals (0 when n < 1), and
// zeroing rows x columns of a column-major integer array with leading dimension ld.
float sum_squares(int32_t n, const float* values);
void zero_block(int32_t ld, int32_t rows, int32_t columns, int32_t* array);

}  // namespace qel::mt2d
