// The four electrode stations of the reading being edited, as the electrode-coordinate
// dialog takes and gives them, read from and written to the import dipoles.
#pragma once

#include "processing/electrode_positions.h"

namespace orvex::import {

// C1, C2 of import_tx_dipole and P1, P2 of import_rx_dipole.
processing::ElectrodePositions import_electrode_positions();
void store_import_electrode_positions(const processing::ElectrodePositions& positions);

}  // namespace orvex::import
