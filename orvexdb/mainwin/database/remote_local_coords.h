// The local positions of the remote electrodes of pole arrays from their map positions:
// each remote's station, line label and line number on the local grid, and the station
// row it stands on moved to it.
#pragma once

#include "dao/dao.h"

namespace orvex::mainwin {

enum class RemoteElectrode { C2, P2 };

// One remote of the current row of `readings` (which the caller edits and updates):
// its map position through the inverse survey transform; the axis column's last letter
// N or S makes the line run east-west. The station row searched on the electrode's own
// line (TxLine for C2, RxLine for P2) near the row's old position takes the new local
// position, with the proximity test only when it lies more than 0.1 away. A remote with
// an unset or Null map position is passed over.
void remote_update_step(kestrine::dao::Recordset& readings, RemoteElectrode electrode,
                        const char* axis_column, bool proximity_test);

// The remote steps of every pole-dipole, pole-pole and dipole-pole reading, with the
// import coordinate scaling set to whole line numbers (kept afterwards). One
// transaction; errors pass to the caller with nothing kept. False when the file holds
// no such reading.
bool define_remote_local_coordinates();

}  // namespace orvex::mainwin
