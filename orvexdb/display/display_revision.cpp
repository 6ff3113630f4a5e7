#include "display/display_revision.h"

#include <atomic>

namespace orvex::display {
namespace {

std::atomic<uint64_t>& revision() {
  static std::atomic<uint64_t> count{0};
  return count;
}

}  // namespace

uint64_t display_revision() { return revision().load(std::memory_order_relaxed); }

void count_display_access() { revision().fetch_add(1, std::memory_order_relaxed); }

}  // namespace orvex::display
