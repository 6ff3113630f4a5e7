// Keeping the averaged TEM rows current: every line node, transmitter line and receiver
// line that holds TEM readings averaged again, in one node or the whole database.
#pragma once

#include "dao/dao.h"

#include <cstdint>

namespace orvex::import {

// owner: a line node ID, or any negative value for every node. tem_types: the number of
// distinct TEM survey types among the selected readings (0: nothing to do, no message).
// Chooses the merge set first and averages nothing when that fails. Each combination
// is averaged over the node's plot points with average_em_data (mode passed on), new
// rows going into `readings`; a combination whose plot points cannot be had is skipped.
// The call is one transaction; any other error rolls it back and is shown as "An error
// occurred while updating the EM averages: ...". em_plot_point_values is left holding
// the last combination averaged.
void update_em_averages(int32_t mode, int32_t owner, kestrine::dao::Recordset& readings,
                        int32_t& tem_types);

// The index the averaging's statements select by; made when the file lacks it.
void ensure_em_average_index(kestrine::dao::Database& db);

}  // namespace orvex::import
