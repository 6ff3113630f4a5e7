// The UBC DCIP3D export of the output window: one set of input files of the inversion
// programs for the whole selection, written into the output folder.
#pragma once

#include "export/output_writer.h"

namespace orvex::output {

// Selects the readings by the window's choices and writes the mesh, the weighting,
// definition, control and batch files, the observation and lookup files and the
// topography files, then shows "Processing complete". An empty selection ends after
// the selection's own message; a cancelled or refused mesh stops before any further
// file. A failure shows "An error occurred while exporting the data: " and ends the
// run; files already written stay.
OutputStatus output_dcip3d(const OutputRequest& request);

}  // namespace orvex::output
