// "Output Data" of the output window, in three steps. Every check first: the options,
// the error terms and the program's preferences the writers use go into the press's own
// values (a copy of the window's edited options), and an incomplete or inconsistent choice
// is refused with one message. Then the questions asked before the run (the survey
// copy's). Then the writes: the folder, the window's values, the audit row, the
// inversion definitions and the one writer of the chosen format, whose files are put in
// place once the user agrees to replace what is there; only then are the UBC 2-D settings
// and the error terms stored as the window's defaults, and the survey copied.
#pragma once

#include "export/window/output_window.h"

namespace orvex::output {

// Each press runs every step from the start. A refused, cancelled or failed press changes
// no setting, no default and no file; the audit row is written only once every check has
// passed and every question was answered, for a press that runs its writer; a failure of
// any step or writer shows "An error occurred while outputting the data: " and its
// description once.
void output_data_command(OutputWindow& window);

}  // namespace orvex::output
