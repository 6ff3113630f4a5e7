// What a column file's header gives beside the window set and the import options: the
// base frequency, the depth offset, and the start and end times of the windows with
// their overlap ratios, which the data-line decoder reads.
#pragma once

#include "util/dates/instrument_date.h"

#include <cstdint>
#include <vector>

namespace orvex::import {

struct ColumnHeaderValues {
  float base_frequency = 0;       // Hz
  float import_offset_depth = 0;  // cleared by every header scan
  // Window i at entry i - 1, as finally adjusted (closing gaps and overlaps).
  std::vector<float> window_start_times;
  std::vector<float> window_end_times;
  // SMARTem24 and NUMTIMES headers only; the last window's ratio is 0.
  std::vector<float> window_overlap_ratios;
  // While a column file's data are read: its dates, read alike in one order of day and
  // month (the reader call's); null outside that pass, where a row is read alone.
  util::FileDateOrder* file_dates = nullptr;
  // While a column file's data are read: the windows its columns give, which each row
  // whose widths come from its own columns starts from (0 outside that pass).
  int32_t row_window_slots = 0;
};

}  // namespace orvex::import
