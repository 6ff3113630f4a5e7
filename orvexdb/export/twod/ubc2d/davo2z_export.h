// The UBC DAVO2Z export of one line pair, as the 2-D line loop hands it over: the
// collection, then the line's files in their order (nodes, topography, mesh, station
// file and section grids, weighting, batch and control files, observation files).
#pragma once

#include "export/twod/twod_export_frame.h"

namespace orvex::output {

void write_davo2z_pair(TwoDPairContext& pair);

// The body the line loop runs for the UBC IP2D writer.
TwoDWriterBody davo2z_writer_body();

}  // namespace orvex::output
