// The time-window set of a receiver of an EMLayer run: its channels as windows, named
// for the line and the receiver's component, stored in [Output Time Windows].
#pragma once

#include "eminv/run_folder/receiver_file.h"
#include "processing/window_sets/time_window_set.h"

#include "dao/dao.h"

#include <cstdint>
#include <string_view>

namespace orvex::eminv {

// "X" for orientation 1, "Y" for 2, "Z" for any other.
char component_letter(int32_t orientation);

// The set "TEM windows for " + line label + "_" + component letter (cut to 32
// characters): the channels' times and widths as centres and widths, first delay 0,
// MxStart and MxEnd the centres of windows C/4 and 3C/4 (halves to the even window; a
// window number of 0 gives 0).
processing::TimeWindowSet receiver_window_set(std::string_view line_label, const RunReceiver& rx);

// Stores the receiver's set and returns its row's ID. A row of the set's name with the
// same windows (window_matching's tolerances) is used as it is; when the name is held by
// other windows the set is stored under the name with " Rx" and the receiver number
// (cut so that the number stays within 32 characters), so that no receiver is left
// with another's windows. RunFileError when that name too is held by other windows.
int32_t store_receiver_window_set(kestrine::dao::Recordset& table, processing::TimeWindowSet set,
                                  int32_t receiver);

}  // namespace orvex::eminv
