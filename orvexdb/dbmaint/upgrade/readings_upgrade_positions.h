// The first half of the upgrade of [Readings Data Table]: owners and electrode
// positions, plot-point and map columns, dipole, pseudodepth, errors, gain, comments,
// examination and model columns.
#pragma once

#include "dao/dao.h"

namespace orvex::dbmaint {

// Runs the eleven column steps from Owner to MapC1X in order, each only when its
// trigger column is missing and each in its own transaction. The steps that add
// plot-point or map columns set plot_points_need_update. Errors pass to the caller.
void upgrade_readings_positions(kestrine::dao::Database& db);

}  // namespace orvex::dbmaint
