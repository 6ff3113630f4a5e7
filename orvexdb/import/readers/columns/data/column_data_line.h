// One data line of a column file: split into the column samples, built into
// current_reading, checked, adjusted, counted, and stored or listed; a header line met
// inside the data is scanned again.
#pragma once

#include "import/readers/columns/data/column_data_reader.h"
#include "import/readers/columns/data/column_reading_store.h"
#include "import/readers/dump/reading_listing.h"

#include <cstdint>
#include <istream>
#include <string>

namespace orvex::import {

// What the reader keeps across the lines of one file.
struct ColumnFileRun {
  ReaderCall& call;
  const ColumnReadingSinks& sinks;
  // Readings the builder refused (a position or line it could not take) that an import
  // passed over; scans and exports name each in the pane instead.
  int32_t refused_readings = 0;
  // Rows refused with their line number and reason in the pane, in every action: a Tx
  // line that is no line label, too few values, a value that is not finite once scaled.
  int32_t refused_rows = 0;
  // The listing of a scan or an export, Mx 10 wide: a reading's line is written only once
  // it is known to stay in the pane. Synced before anything else writes the pane.
  HeldListing listing{10};
  // The station positions the file's electrodes give, written once its rows are read.
  FileStations stations{};
};

// Reads on to the next data line and handles it; call.status 0 to go on, negative to
// stop. Nothing happens at the end of the file.
void decode_column_data_line(ColumnFileRun& run);

// The per-file defaults of current_reading: type, array, dipole spacing, use flags,
// window count and times, Mx window.
void set_column_reading_defaults();

// True at the end of the file, or once it can no longer be read.
bool column_file_at_end(std::istream& in);

// The most values one line may hold.
inline constexpr int32_t kMaxLineValues = 2560;

}  // namespace orvex::import
