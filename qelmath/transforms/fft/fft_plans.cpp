#include "transforms/fft/fft_plans.h"

#include <fftw3.h>

#include <atomic>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace qel::transforms {

namespace {

struct PlanKey {
  std::vector<int> lengths;  // FFTW's order: the library's last dimension first
  int sign = FFTW_FORWARD;
  bool aligned = true;
  auto operator<=>(const PlanKey&) const = default;
};

// FFTW's planner is not thread-safe, its execution is: planning and the cache share
// one lock, running a plan takes none.
std::mutex& plan_lock() {
  static std::mutex lock;
  return lock;
}

std::map<PlanKey, fftwf_plan>& plans() {
  static std::map<PlanKey, fftwf_plan> cache;
  return cache;
}

std::atomic<bool> estimate_plans{false};

fftwf_plan plan_for(const PlanKey& key, int64_t elements) {
  std::lock_guard<std::mutex> hold(plan_lock());
  auto& cache = plans();
  const auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  // Planning overwrites its array, so it plans on a scratch array of the same shape.
  auto* scratch = static_cast<fftwf_complex*>(
      fftwf_malloc(sizeof(fftwf_complex) * static_cast<size_t>(elements) + sizeof(float)));
  if (scratch == nullptr) throw std::bad_alloc();
  // An unaligned caller's array gets a plan for an array offset by one float.
  fftwf_complex* at = key.aligned
                          ? scratch
                          : reinterpret_cast<fftwf_complex*>(reinterpret_cast<float*>(scratch) + 1);
  const unsigned flags =
      (estimate_plans ? FFTW_ESTIMATE : FFTW_MEASURE) | (key.aligned ? 0u : FFTW_UNALIGNED);
  const fftwf_plan plan = fftwf_plan_dft(static_cast<int>(key.lengths.size()), key.lengths.data(),
                                         at, at, key.sign, flags);
  fftwf_free(scratch);
  if (plan == nullptr) throw std::bad_alloc();
  cache.emplace(key, plan);
  return plan;
}

}  // namespace

void fourn(float* data, int32_t ndim, const int32_t* nn, int32_t isign) {
  if (ndim <= 0 || data == nullptr || nn == nullptr) return;
  PlanKey key;
  key.lengths.resize(static_cast<size_t>(ndim));
  int64_t elements = 1;
  for (int32_t d = 0; d < ndim; ++d) {
    if (nn[d] < 1) return;
    key.lengths[static_cast<size_t>(ndim - 1 - d)] = nn[d];
    elements *= nn[d];
  }
  // +1 is exp(+2 pi i ...), FFTW's backward direction.
  key.sign = isign > 0 ? FFTW_BACKWARD : FFTW_FORWARD;
  key.aligned = fftwf_alignment_of(data) == 0;
  const fftwf_plan plan = plan_for(key, elements);
  auto* array = reinterpret_cast<fftwf_complex*>(data);
  fftwf_execute_dft(plan, array, array);
}

void set_fft_planning_estimate(bool estimate) { estimate_plans = estimate; }
bool fft_planning_estimate() { return estimate_plans; }

int64_t fft_plan_count() {
  std::lock_guard<std::mutex> hold(plan_lock());
  return static_cast<int64_t>(plans().size());
}

void reset_fft_switches() { estimate_plans = false; }

}  // namespace qel::transforms
