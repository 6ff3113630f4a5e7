// Stores the older Res3dinv writer's error estimates into the readings it loaded that
// have no error of their own.
#pragma once

#include "export/res3d_old/old_res3d_reading_table.h"

#include <cstdint>

namespace orvex::output {

// Call once the file is complete. For each slot of the run's table in file order, each of its
// readings in load order receives the slot's resistivity and chargeability errors where its own was
// empty or not positive when it was loaded; a stored positive error is never replaced, and while
// error columns are not ignored (`ignore_stored`, the run's switch) it also ends the filling of
// that slot's later readings. A voltage-derived error is never stored. One transaction with one
// audit row; returns the rows edited (0 writes nothing).
int32_t write_back_old_res3d_errors(OldRes3dReadingTable& table, bool ignore_stored);

}  // namespace orvex::output
