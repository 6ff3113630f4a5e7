// What the library's benchmarks share: a scratch folder of their own, and a routine
// against its reference timed alternately in each iteration, reported as the median of
// each and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "qelmath.h"

namespace qelmath_bench {

// $TMPDIR (else /tmp)/<name>, made when missing.
inline std::filesystem::path scratch_folder(const std::string& name) {
  const char* t = std::getenv("TMPDIR");
  std::filesystem::path dir = std::filesystem::path(t != nullptr && *t != '\0' ? t : "/tmp") / name;
  std::filesystem::create_directories(dir);
  return dir;
}

// IHDR and DHDR of a grid file as GRDRDH gives them.
struct GridRecords {
  int32_t ih[17] = {};
  double dh[22] = {};
};
inline GridRecords read_grid_records(const std::string& file) {
  GridRecords r;
  char text[512];
  int32_t status = 0;
  GRDRDH(file.data(), static_cast<int32_t>(file.size()), r.ih, r.dh, text, 512, &status);
  if (status < 0) throw std::runtime_error("GRDRDH failed on " + file);
  return r;
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 == 1 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// Runs `routine` and `reference` (each returning its seconds) once per iteration, in
// turn first, the routine's time being the iteration's; sets the counters <routine>_ms,
// <reference>_ms and ratio (routine over reference, of the medians).
template <typename Routine, typename Reference>
void alternate(benchmark::State& state, const char* routine_name, Routine routine,
               const char* reference_name, Reference reference) {
  std::vector<double> routines, references;
  bool reference_first = false;
  for (auto _ : state) {
    if (reference_first) references.push_back(reference());
    routines.push_back(routine());
    if (!reference_first) references.push_back(reference());
    reference_first = !reference_first;
    state.SetIterationTime(routines.back());
  }
  const double a = median(routines), b = median(references);
  state.counters[std::string(routine_name) + "_ms"] = 1e3 * a;
  state.counters[std::string(reference_name) + "_ms"] = 1e3 * b;
  state.counters["ratio"] = a / b;
}

}  // namespace qelmath_bench
