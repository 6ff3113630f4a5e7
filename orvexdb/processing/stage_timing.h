// Timing the stages of long operations for the main window's two progress texts.
#pragma once

#include "debuglog/debug_log_state.h"

#include <string>

namespace orvex::processing {

// stage 0 starts the stage `new_stage_name` (finished_text then reports the stage it
// ends, with its seconds); a positive stage is the percentage done, a negative one the
// number of the current step. Ends by yielding to pending window messages.
void update_stage_timing(
    int stage, std::string& finished_text, std::string& current_text,
    const std::string& new_stage_name,
    const kestrine::debuglog::MillisecondClock& clock = kestrine::debuglog::system_clock_ms);

// Restarts the stage clock without naming a stage (the open and merge commands).
void restart_stage_clock(
    const kestrine::debuglog::MillisecondClock& clock = kestrine::debuglog::system_clock_ms);

}  // namespace orvex::processing
