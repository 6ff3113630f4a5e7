// CSEM electrodes move: their positions come from the recorded tracks in [CSEM
// Electrode Locations], interpolated at each reading's time.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orvex::processing {

// Sets MapX, MapY and the elevation of the electrodes of every CSEM reading (SurveyType
// 10) from the tracks "Tx1" (C1), "Tx2" (C2), "Rx1" (P1) and "Rx2" (P2). A reading's
// map X for an electrode is unset (-1e32) unless its track covers the reading's time; a
// track of one fix places its electrode there for every reading. The count of electrode
// positions not found is shown as "Number of CSEM electrodes missing locations: " and
// the count. In debug mode each track of more than one fix is also listed every 0.1 s
// in a file of the temporary folder. Whole or absent: a failure rolls back, shows "An
// error occured while updating the CSEM electrode locations: " and returns -1; else 0.
int32_t Update_CSEM_plot_points();

// The listing of one track resampled every 0.1 s, written to a new file named
// "line_interp_test_" + electrode + a unique part + ".dat" in the temporary folder.
// Returns its path; empty when the track spans no time or the file cannot be written.
std::string write_track_listing(const std::string& electrode, std::span<const double> time,
                                std::span<const double> x, std::span<const double> y,
                                std::span<const double> z);

}  // namespace orvex::processing
