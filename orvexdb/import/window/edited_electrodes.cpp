#include "import/window/edited_electrodes.h"

#include "import/import_state.h"

namespace orvex::import {

processing::ElectrodePositions import_electrode_positions() {
  const ImportState& s = import_state();
  return {s.import_tx_dipole.ElectrodeA.Station, s.import_tx_dipole.ElectrodeB.Station,
          s.import_rx_dipole.ElectrodeA.Station, s.import_rx_dipole.ElectrodeB.Station};
}

void store_import_electrode_positions(const processing::ElectrodePositions& positions) {
  ImportState& s = import_state();
  s.import_tx_dipole.ElectrodeA.Station = positions.c1;
  s.import_tx_dipole.ElectrodeB.Station = positions.c2;
  s.import_rx_dipole.ElectrodeA.Station = positions.p1;
  s.import_rx_dipole.ElectrodeB.Station = positions.p2;
}

}  // namespace orvex::import
