#include "common/work_memory.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace qel {

namespace {
std::atomic<int64_t> g_budget{-1};
std::atomic<bool> g_pauses{true};
}  // namespace

void set_work_memory_budget(int64_t bytes) { g_budget = bytes; }
int64_t work_memory_budget() { return g_budget; }

void set_row_pauses_enabled(bool enabled) { g_pauses = enabled; }

void row_pause() {
  if (g_pauses) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace qel
