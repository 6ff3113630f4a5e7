// What the EM inversion runs share with the run panel while a survey is open: the pause
// and stop requests the panel's buttons set while a run yields, the station a paused run
// continues at, the flag that keeps a second run from starting inside a running one, and
// what the run panel shows. A run's own values (its carried model, the question it asked)
// are the run's, in the run driver.
#pragma once

#include "eminv/run_driver/em_run_driver.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvex::eminv {

// What the run panel shows; the panel's form copies it onto its widgets.
struct EmRunPanel {
  bool frame_visible = false;
  // The progress log: every message is a line break followed by the text.
  std::string log;
  int32_t progress_value = 0;
  bool progress_visible = false;
  // Button 0 is Stop, button 1 Pause or Resume.
  std::array<bool, 2> stop_visible{};
  std::array<std::string, 2> stop_caption{"Stop", "Pause"};
  bool stop_1_enabled = true;
  bool skip_visible = false;
  bool done_visible = false;
  // The text of the graph refresh step box of interactive runs.
  std::string skip_text = "1";
};

struct EmRunState {
  // Index 0 to 4 of the chosen run item, -1 when none.
  int32_t em_run_mode = -1;
  // 0 running or idle, 1 pause requested, -1 stop requested.
  int32_t em_run_state = 0;
  // Station index a paused run continues at, 0 when none.
  int32_t em_resume_station = 0;
  // Set while a run is in progress, so that a run asked for during its yields is refused.
  bool run_active = false;
  // The paused run with its own mode, options and list, to continue at its next station
  // or list entry; cleared when another run starts or the panel is closed or re-armed.
  std::optional<EmRunParameters> paused_run;
  EmRunPanel panel;
};

EmRunState& em_run_state();
void reset_em_run_state();

// Appends a message to the run panel's log: a line break, then the text.
void append_run_log(std::string_view text);

}  // namespace orvex::eminv
