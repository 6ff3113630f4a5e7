// The command line's "EMPROCESS": every line listed in [Process Control Table] is shown
// and its list run, unattended. A line that cannot be shown or whose run fails is
// reported through the prompt layer (which a batch run logs) and the next line runs.
#pragma once

#include "commands/batch_em_services.h"
#include "eminv/run_commands/em_run_commands.h"

namespace orvex::mainwin {

// Runs every listed line through `runs`; 0 when each was run, 1 when one was skipped or
// failed.
int run_emlayer_process(
    const commands::BatchEmServices::LineSelector& select_line,
    const eminv::EmRunCommandServices& runs = eminv::program_em_run_command_services());

}  // namespace orvex::mainwin
