// Placing the electrodes of a reading being imported: coded station numbers decoded
// into line and station and looked up in the survey's station table, and the four
// stations from the one Tx and one Rx station an instrument file gives.
#pragma once

#include "import/import_state.h"

#include <cstdint>

namespace orvex::import {

// Decodes the coded Station of both electrodes of the pair (0 transmitter, 1 receiver:
// the divisor of the import options) into a line number and local X, finds each in the
// [Stations Table] (trying ten shifted positions when the first is missing) and sets
// its map position, station and label. status: 0 both found; -2 one was not (shown).
void lookup_electrode_map_location(int32_t pair, ImportElectrode& first, ImportElectrode& second,
                                   int32_t& status);

// The stations of C1, C2, P1 and P2 from the Tx and Rx stations of the file, the dipole
// spacing and the file's coordinate convention; only dipole-dipole readings have two
// transmitter electrodes.
void set_array_electrode_positions(double tx_station, double rx_station, double a_spacing);

}  // namespace orvex::import
