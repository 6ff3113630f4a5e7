#include "transforms/fft/fft_plans.h"

#include <fftw3.h>

#include <atomic>
#include <map>
#include <mutex>
#include <shared_mutex>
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

// The plans made so far. FFTW's planner, its plan destruction and its cleanup are not
// thread-safe, running a plan is: running holds the lock shared, the rest exclusive,
// so that no plan goes while a transform runs it.
class PlanCache {
 public:
  ~PlanCache() { release(); }  // the library's unload ends with nothing of FFTW's held

  std::shared_mutex lock;

  // Under the exclusive lock.
  void release() {
    for (auto& entry : plans_) fftwf_destroy_plan(entry.second);
    plans_.clear();
    // The planner's accumulated wisdom and buffers go too.
    fftwf_cleanup();
  }
  // Under either lock.
  fftwf_plan find(const PlanKey& key) const {
    const auto found = plans_.find(key);
    return found == plans_.end() ? nullptr : found->second;
  }
  size_t size() const { return plans_.size(); }
  // Under the exclusive lock.
  void add(const PlanKey& key, fftwf_plan plan) { plans_.emplace(key, plan); }

 private:
  std::map<PlanKey, fftwf_plan> plans_;
};

PlanCache& cache() {
  static PlanCache plans;
  return plans;
}

std::atomic<bool> estimate_plans{false};

// Makes the plan of a shape the cache lacks; under the exclusive lock.
void make_plan(PlanCache& plans, const PlanKey& key, int64_t elements) {
  if (plans.find(key) != nullptr) return;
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
  plans.add(key, plan);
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
  auto* array = reinterpret_cast<fftwf_complex*>(data);
  PlanCache& plans = cache();
  for (;;) {
    {
      std::shared_lock<std::shared_mutex> running(plans.lock);
      if (const fftwf_plan plan = plans.find(key)) {
        fftwf_execute_dft(plan, array, array);
        return;
      }
    }
    std::unique_lock<std::shared_mutex> planning(plans.lock);
    make_plan(plans, key, elements);
  }
}

void set_fft_planning_estimate(bool estimate) { estimate_plans = estimate; }
bool fft_planning_estimate() { return estimate_plans; }

int64_t fft_plan_count() {
  PlanCache& plans = cache();
  std::shared_lock<std::shared_mutex> reading(plans.lock);
  return static_cast<int64_t>(plans.size());
}

void release_fft_plans() {
  PlanCache& plans = cache();
  std::unique_lock<std::shared_mutex> releasing(plans.lock);
  plans.release();
}

void reset_fft_switches() { estimate_plans = false; }

}  // namespace qel::transforms
