// The one day every export test runs on, so the texts that hold the date and time read
// the same in every run, across a second or midnight.
#pragma once

#include "export/output_writer_hooks.h"

namespace orvex::output::testing {

inline constexpr double kExportDay = 46375.5;  // 19/12/2026 12:00:00

// The program's helpers on that day.
inline OutputHelpers fixed_clock_helpers() {
  OutputHelpers helpers;
  helpers.now = [] { return kExportDay; };
  return helpers;
}

}  // namespace orvex::output::testing
