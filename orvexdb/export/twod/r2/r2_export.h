// The R2 and ResistivityImager2D writer (`output_ondrel`, formats "Ondrel R2 inversion"
// and "ResistivityImager2D"): the body the 2-D line loop runs for the one crosshole pass
// of a database with drillhole collars.
#pragma once

#include "export/twod/twod_export_frame.h"

namespace orvex::output {

// Collects the pass's readings, settles the crosshole section and writes, in the data
// folder ("Crosshole_<first>_<second>" of the output folder with "Create in folder",
// else the output folder): "R2.in" and "protocol.dat" for R2, or "ResImager2D.dat",
// then the section's two ".sct" files for both.
void write_r2_pass(TwoDPairContext& pair);

TwoDWriterBody r2_writer_body();

}  // namespace orvex::output
