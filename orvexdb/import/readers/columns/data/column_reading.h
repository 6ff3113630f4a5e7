// One row of a column file or Geosoft database made into current_reading and the two
// import dipoles: the mapped values decoded, then the electrode geometry completed.
#pragma once

#include "import/driver/reader_call.h"
#include "util/dates/day_count.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::import {

// The clock that dates a reading without a usable date; tests give a fixed one.
using ReadingClock = std::function<double()>;

// Decodes column_samples by the column mapping into current_reading (the caller reset it
// and the dipoles before) and completes the reading's geometry. action: the ImportAction
// (questions only in a scan, refusal messages in every action but an import).
// status, set to 0 by the caller: unchanged on success; -1 a position, the transmitter
// line or a map lookup was refused (the reading is to be passed over; a value that is not
// finite once scaled, or a position that gives no line label, also says so in message,
// "Line 12 refused: column 5 (I) holds 1e308, ..." in every action); -2 the user
// refused a lookup, a lookup failed or the row could not be decoded (message says
// which). A SMARTem24 date that does not convert also leaves -1 with the reading made.
// geometry_status, set to 0 by the caller: 1 when the geometry set-up rejected the
// reading (no message). The call gives the action and the geometry set-up.
void build_reading_from_columns(const ReaderCall& call, int32_t line_number, std::string& message,
                                int32_t& geometry_status, int32_t& status,
                                const ReadingClock& now = util::now_date);

}  // namespace orvex::import
