// The most memory a benchmark's timed part holds at once: every allocation of the
// program's C++ code (operator new and delete are replaced where this is linked) and the
// database engine's own. The resident set keeps what was freed, so it cannot tell.
#pragma once

#include <cstddef>

namespace orvex::bench {

// Starts a new peak from what is held now; gives the bytes held now.
std::size_t start_allocation_peak();
// The most bytes held at once since the last start.
std::size_t allocation_peak();
// The most bytes held at once since the last start beyond what was held then.
std::size_t allocation_peak_beyond(std::size_t held_at_start);

}  // namespace orvex::bench
