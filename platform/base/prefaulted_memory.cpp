#include "base/prefaulted_memory.h"

#include "base/background_work.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kestrine::base {

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)

namespace {

constexpr std::size_t kStep = std::size_t{2} << 20;  // faulted in a step at a time

// An array being faulted in: its thread stops at the next step once told to.
struct Faulting {
  void* at = nullptr;
  std::atomic<bool> stop{false};
  Background<void> done;
};

std::mutex& faulting_lock() {
  static std::mutex lock;
  return lock;
}
std::vector<std::unique_ptr<Faulting>>& faulting() {
  static std::vector<std::unique_ptr<Faulting>> arrays;
  return arrays;
}

void fault_in(char* p, std::size_t bytes, const std::atomic<bool>& stop) {
  for (std::size_t done = 0; done < bytes && !stop.load(std::memory_order_relaxed); done += kStep) {
    // A system without the request faults each page in at its first use, as ever.
    if (madvise(p + done, std::min(kStep, bytes - done), MADV_POPULATE_WRITE) != 0) return;
  }
}

// Stops and waits for the faulting in of the array at `p`, if any.
void stop_faulting(void* p) {
  std::unique_ptr<Faulting> f;
  {
    std::lock_guard<std::mutex> hold(faulting_lock());
    auto& arrays = faulting();
    const auto at = std::find_if(arrays.begin(), arrays.end(),
                                 [p](const std::unique_ptr<Faulting>& a) { return a->at == p; });
    if (at == arrays.end()) return;
    f = std::move(*at);
    arrays.erase(at);
  }
  f->stop = true;
  if (f->done.valid()) f->done.wait();
}

}  // namespace

void* allocate_prefaulted(std::size_t bytes) {
  if (bytes < kPrefaultThreshold) return ::operator new(bytes == 0 ? 1 : bytes);
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  // Only a machine with a thread to spare gains by it.
  if (usable_threads() < 2) return p;
  auto f = std::make_unique<Faulting>();
  f->at = p;
  Faulting* raw = f.get();
  {
    std::lock_guard<std::mutex> hold(faulting_lock());
    faulting().push_back(std::move(f));
  }
  // Without a thread to be had the task is left until the array is freed, which stops it
  // first: the pages are then faulted in as they are used.
  raw->done =
      start_in_background([p, bytes, raw] { fault_in(static_cast<char*>(p), bytes, raw->stop); });
  return p;
}

void free_prefaulted(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (bytes < kPrefaultThreshold) {
    ::operator delete(p);
    return;
  }
  stop_faulting(p);
  // Giving back 100 MB costs the caller as much as its pages' faults would have: it is done on
  // a thread of its own where the program may run on two processors, as the faulting is.
  if (usable_threads() < 2) {
    munmap(p, bytes);
    return;
  }
  run_detached([p, bytes] { munmap(p, bytes); });
}

#else

void* allocate_prefaulted(std::size_t bytes) { return ::operator new(bytes == 0 ? 1 : bytes); }
void free_prefaulted(void* p, std::size_t) noexcept { ::operator delete(p); }

#endif

}  // namespace kestrine::base
