// The choice of the window set onto which every TEM gain and window set is merged.
#pragma once

#include "dao/dao.h"

#include <cstdint>

namespace orvex::import {

// Sets max_tem_samples to the largest NumSamples of the TEM readings and, among the sets
// of that many samples, takes the lowest window-set ID as the merge set, loading its
// windows and leaving the window-set recordset of the survey database on its row.
// status 0 when chosen; -1 when no TEM reading has samples (the earlier set is kept) or
// on an error, which is shown; a set ID without its [Output Time Windows] row is one.
void select_em_merge_windows(int32_t& status);

// Puts the window-set recordset of the survey database (opened when it is not) on the
// set `id`; false when there is no such row.
bool position_window_set_cursor(int32_t id);

}  // namespace orvex::import
