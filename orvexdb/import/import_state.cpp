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

void ObliqueLineScan::start() {
  ElectrodeCount = 0;
  Capacity = kInitialCapacity;
  ElectrodeIds.assign(static_cast<size_t>(Capacity) + 1, 0);
  Electrodes.assign(static_cast<size_t>(Capacity) + 1, std::array<double, 5>{});
  StepCount = 0;
  SweepCount = 0;
  LastDistance = 0;
  MinX = MinY = 1e32;
  MaxX = MaxY = -1e32;
}

ImportElectrodes import_electrodes() {
  ImportState& s = import_state();
  return {s.import_tx_dipole.ElectrodeA, s.import_tx_dipole.ElectrodeB,
          s.import_rx_dipole.ElectrodeA, s.import_rx_dipole.ElectrodeB};
}

void copy_dipole_lines(db::ReadingWithTexts& r) {
  const ImportState& s = import_state();
  const ImportDipole& tx = s.import_tx_dipole;
  const ImportDipole& rx = s.import_rx_dipole;
  r.TxLine = tx.Line;
  r.TxLineNumber = tx.LineNumber;
  r.Tx2Line = tx.Line2;
  r.Tx2LineNumber = tx.Line2Number;
  r.RxLine = rx.Line;
  r.RxLineNumber = rx.LineNumber;
  r.Rx2Line = rx.Line2;
  r.Rx2LineNumber = rx.Line2Number;
}

}  // namespace orvex::import
