// The user's side of the EM inversion runs: the run items of the "EM modelling" menu
// arm the run panel, its Start button starts the armed run, the forward-modelling items
// run at once, and the panel's Stop, Pause/Resume and Done buttons post requests that
// the running run reads after each station. Nothing here starts a run while another one
// is active.
#pragma once

#include "eminv/run_driver/em_run_driver.h"

#include <cstdint>
#include <functional>

namespace orvex::eminv {

// The run items, in menu order (the index is em_run_mode).
inline constexpr int32_t kRunPlain = 0;
inline constexpr int32_t kRunList = 1;
inline constexpr int32_t kDeleteList = 2;
inline constexpr int32_t kRunProgressive = 3;
inline constexpr int32_t kRunProgressiveList = 4;

// The run the commands call: the run driver in the program, a recording in tests.
struct EmRunCommandServices {
  std::function<void(EmRunParameters&)> run_emlayer_inversion;
};
EmRunCommandServices program_em_run_command_services();

// Whether a run (or another long EM operation) is in progress.
bool em_run_in_progress();

// The ID and ModelID of the first [Inversion Control] row; false when there is none.
bool first_inversion_control(int32_t& control_id, int32_t& model_id);

// Arms the panel for run item `index` (0 to 4); nothing runs until Start.
void menu_run_emlayer_inversion(int32_t index);
// Starts the armed run.
void start_run_emlayer_inversion(
    const EmRunCommandServices& services = program_em_run_command_services());
// Runs forward-modelling item `index` (0 to 4) at once.
void menu_emlayer_run_forward_model(
    int32_t index, const EmRunCommandServices& services = program_em_run_command_services());

// The panel's buttons: 0 Start or Stop, 1 Pause or Resume, by their captions.
void command_stop_emlayer(int32_t index,
                          const EmRunCommandServices& services = program_em_run_command_services());
void command_done_emlayer_progress();

}  // namespace orvex::eminv
