// The second half of the upgrade of [Readings Data Table]: instrument, decay, window-set,
// electrode and TEM columns, and the repairs of the second line columns and electrode
// IDs that run on every upgrade.
#pragma once

#include "dao/dao.h"

namespace orvex::dbmaint {

// Runs the column steps from RxModel to GeometricFactor in order, each only when its
// trigger column is missing, with the repairs after the Rx2Line step. Errors pass to the
// caller.
void upgrade_readings_columns(kestrine::dao::Database& db);

}  // namespace orvex::dbmaint
