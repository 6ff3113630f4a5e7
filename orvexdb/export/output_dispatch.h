// The dispatch of the output window's "Output Data" command to the writer of the chosen
// format, through the one table of output_writer_table.h.
#pragma once

#include "export/output_writer_table.h"

namespace orvex::output {

// Runs the writer of the code with the busy pointer shown. A failure the writer does
// not report itself is shown as "An error occurred while outputting the data: " and its
// description, and gives OutputStatus::Failed; a code no writer has is refused with
// "You have not selected the output format".
OutputStatus dispatch_output(OutputFormatCode code, const OutputRequest& request,
                             OutputWriterTable writers = output_writers());

}  // namespace orvex::output
