// Library-wide switches that tests and benchmarks set: the budget for whole-grid
// work arrays (so the file-access fallbacks can be forced) and the pause after each
// output row that some writers make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace qel {

// Bytes a single work-array request may take; negative means no limit.
void set_work_memory_budget(int64_t bytes);
int64_t work_memory_budget();

// A zero-initialised work array of n elements, or nullptr when the budget refuses it
// or the system has no memory for it. Callers fall back to file access on nullptr.
template <typename T>
std::unique_ptr<T[]> try_alloc_work(size_t n) {
  const int64_t budget = work_memory_budget();
  if (n > SIZE_MAX / sizeof(T)) return nullptr;
  if (budget >= 0 && static_cast<int64_t>(n * sizeof(T)) > budget) return nullptr;
  return std::unique_ptr<T[]>(new (std::nothrow) T[n]());
}

// The pause after each output row of the draping and rotation writers.
void set_row_pauses_enabled(bool enabled);
bool row_pauses_enabled();
void row_pause();

// No budget and pauses on, as the library starts.
void reset_work_switches();

}  // namespace qel
