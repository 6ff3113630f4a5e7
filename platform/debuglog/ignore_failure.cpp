#include "debuglog/ignore_failure.h"

#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"

#include <string>

namespace kestrine::debuglog {

void note_ignored_failure(std::string_view why, std::string_view what) noexcept {
  if (debug_log_state().debug_level <= 0) return;
  try {
    std::string entry = "Ignored failure (" + std::string(why) + ")";
    if (!what.empty()) entry += ": " + std::string(what);
    write_debug_log(1, entry);
  } catch (...) {
    // The note is lost, not the work: the failure was already judged harmless.
  }
}

}  // namespace kestrine::debuglog
