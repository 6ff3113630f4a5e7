// The vector pairs of a Res3dinv export among the output window's selected readings:
// readings of one transmitter whose receiver dipoles share a potential electrode.
#pragma once

#include "export/res3d/res3d_export_state.h"

#include <cstdint>

namespace orvex::output {

// Rebuilds the run's pair table: each selected reading takes the first later
// one with the same C1 and C2 whose P1 or P2 stands at its P1 (coordinates compared
// exactly). count is the number of pairs; 0 after "An error occurred while counting the
// number of vector readings: ".
void setup_vector_data(Res3dRun& run, int32_t& count);

// The same loops with electrodes known by line name and along-line position:
// transmitters in the same or the reverse order, any shared potential electrode (codes
// tried 1, 2, -1, -2), and on crossing lines electrodes whose line number and position
// are exchanged (kind -1).
void setup_vector_data_DAS(Res3dRun& run, int32_t& count);

}  // namespace orvex::output
