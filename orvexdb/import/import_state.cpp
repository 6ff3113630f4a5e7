#include "import/import_state.h"

namespace orvex::import {

namespace {
ImportState g_import_state;
}  // namespace

ImportState& import_state() { return g_import_state; }

void reset_import_state() { g_import_state = ImportState{}; }

void reset_import_electrodes() {
  for (ImportDipole* d : {&g_import_state.import_tx_dipole, &g_import_state.import_rx_dipole})
    for (ImportElectrode* e : {&d->ElectrodeA, &d->ElectrodeB}) {
      e->X = e->Y = e->MapX = e->MapY = db::kNullValue;
      e->Z = db::kNullCoord;
    }
}

}  // namespace orvex::import
