// "Output Data" of the output window: reads every option into the window's edited
// options, whose copy goes to the writer in its request with the output folder,
// refuses an incomplete or inconsistent choice with one message, prepares the output
// folder (with a copy of the survey database when asked), writes the inversion
// definitions, and, once every check has passed, the audit row and the one writer of the
// chosen format.
#pragma once

#include "export/window/output_window.h"

namespace orvex::output {

// Each press runs every step from the start. A refusal keeps what the steps before it
// changed (options, settings, the folder, "Orvexdb_output.inp"); the audit row is written
// only once every check has passed, for a press that runs its writer; a
// failure of any step or writer shows "An error occurred while outputting the data: "
// and its description once.
void output_data_command(OutputWindow& window);

}  // namespace orvex::output
