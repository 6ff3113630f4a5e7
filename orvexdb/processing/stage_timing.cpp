#include "processing/stage_timing.h"

#include "debuglog/debug_log_state.h"
#include "processing/processing_state.h"
#include "util/runtime/event_pump.h"
#include "util/numbers/number_format.h"

#include <cstdint>
#include <cstdlib>

namespace orvex::processing {

namespace {

uint32_t tick_now(const kestrine::debuglog::MillisecondClock& clock) {
  return static_cast<uint32_t>(clock());
}

std::string seconds_text(uint32_t elapsed_ms) {
  return util::format_pattern(elapsed_ms / 1000.0, "0.00") + " s";
}

}  // namespace

void update_stage_timing(int stage, std::string& finished_text, std::string& current_text,
                         const std::string& new_stage_name,
                         const kestrine::debuglog::MillisecondClock& clock) {
  ProcessingState& s = processing_state();
  const uint32_t now = tick_now(clock);
  // Unsigned differences stay right when the clock wraps between two calls.
  const uint32_t elapsed = now - s.stage_start_tick;
  if (stage == 0) {
    s.stage_start_tick = now;
    finished_text =
        s.current_stage_name.empty() ? std::string() : s.current_stage_name + seconds_text(elapsed);
    s.current_stage_name = new_stage_name;
    current_text = new_stage_name;
  } else if (stage > 0) {
    current_text = s.current_stage_name + std::to_string(stage) + "% " + seconds_text(elapsed);
  } else {
    current_text = s.current_stage_name + "Stage " + std::to_string(-static_cast<int64_t>(stage)) +
                   " " + seconds_text(elapsed);
  }
  util::yield_to_events();
}

void restart_stage_clock(const kestrine::debuglog::MillisecondClock& clock) {
  processing_state().stage_start_tick = tick_now(clock);
}

}  // namespace orvex::processing
