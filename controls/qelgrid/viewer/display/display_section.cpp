#include "qelgrid/viewer/display/display_section.h"

#include <chrono>

namespace qelgrid::viewer {

int64_t DisplaySection::now_ms() const {
  if (timer_clock) return timer_clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace qelgrid::viewer
