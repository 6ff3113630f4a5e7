#include "common/work_memory.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace qel {

namespace {
constexpr int64_t kNoBudget = -1;
constexpr bool kPausesAtStart = true;
std::atomic<int64_t> g_budget{kNoBudget};
std::atomic<bool> g_pauses{kPausesAtStart};
}  // namespace

void set_work_memory_budget(int64_t bytes) { g_budget = bytes; }
int64_t work_memory_budget() { return g_budget; }

void set_row_pauses_enabled(bool enabled) { g_pauses = enabled; }
bool row_pauses_enabled() { return g_pauses; }

void reset_work_switches() {
  g_budget = kNoBudget;
  g_pauses = kPausesAtStart;
}

void row_pause() {
  if (g_pauses) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace qel
