// The older UBC 3-D writer ("Use old Brask/UBC 3D output routines"): its own reading
// selection, then the same file set as the current driver.
#pragma once

#include "export/output_writer.h"

namespace orvex::output {

// Selects and averages the readings itself (old_dcip3d_queries), stores the assigned
// errors where a reading has none, then writes the UBC 3-D file set and shows
// "Processing complete". An empty or invalid selection ends after its message, a
// cancelled or refused mesh after the mesh set-up, with nothing more written. A failure
// shows "An error occurred while exporting the data: " and ends the run; the error
// write-back is undone when it fails itself, files already complete stay.
OutputStatus output_dcip3d_old(const OutputRequest& request);

}  // namespace orvex::output
