// The results of one run's reading selection and the lists its writer shares: the
// selected records, the rows behind them, the output elevation list, the sorted
// electrode list and the drillhole names remembered per line. Each run holds its own.
#pragma once

#include "export/selection/output_reading_record.h"
#include "geometry/pseudosection/sorted_electrodes.h"

#include "base/prefaulted_memory.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::output {

// Distinct (x, y, z) points in ascending x; rows[0 .. count - 1] are in use and
// rows.size() is the capacity.
struct OutputElevationList {
  std::vector<std::array<double, 3>> rows;
  int32_t count = 0;
  // A point without a finite x was added: the rows are no longer in order of x.
  bool unordered = false;
  // The x and y of the rows the last points offered were found at or added as, the
  // oldest replaced: a walk's electrodes come back to them reading after reading.
  std::array<std::array<double, 2>, 4> recent{};
  int32_t recent_count = 0, recent_next = 0;
  int32_t capacity() const { return static_cast<int32_t>(rows.size()); }
  void clear() {
    rows.clear();
    count = 0;
    unordered = false;
    recent_count = recent_next = 0;
  }
};

// The remembered hole name and hole index of each line of a reading: transmitter,
// second transmitter, receiver and second receiver line.
struct DrillholeLineCache {
  std::array<std::string, 4> names;
  std::array<int32_t, 4> indices{-1, -1, -1, -1};
};

struct OutputSelectionState {
  // Record k (1 to output_reading_count) is output_readings[k - 1]; the vector's size is
  // the array's dimension. A line of 100,000 readings holds 60 MB of records, whose pages
  // are faulted in beside the walk that fills them.
  std::vector<OutputReadingRecord, kestrine::base::PrefaultedAllocator<OutputReadingRecord>>
      output_readings;
  int32_t output_reading_count = 0;
  // Per row of the main query (row r at [r - 1]): its ReadingID, and the record it went
  // into (-1 when left out).
  std::vector<int32_t> selected_row_ids;
  std::vector<int32_t> selected_row_records;
  OutputElevationList output_elevations;
  // True when the selection placed downhole electrodes from the drillhole tables.
  bool downhole_electrodes_in_use = false;
  geometry::SortedElectrodeList sorted_electrodes;
  DrillholeLineCache drillhole_lines;
};

// Record k, 1-based, of a selection's output_readings.
inline OutputReadingRecord& output_record(OutputSelectionState& selection, int32_t k) {
  return selection.output_readings.at(static_cast<std::size_t>(k - 1));
}
inline const OutputReadingRecord& output_record(const OutputSelectionState& selection, int32_t k) {
  return selection.output_readings.at(static_cast<std::size_t>(k - 1));
}

}  // namespace orvex::output
