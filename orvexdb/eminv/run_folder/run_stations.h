// The stations of an EMLayer run folder, after its set-up is stored: the run filed
// under a survey-tree node of its line, one TEM reading per station and Tx/Rx pair
// through the reading store, and one [Station Inversions] row per station.
#pragma once

#include "eminv/run_folder/run_import_log.h"
#include "eminv/run_folder/run_setup.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace orvex::eminv {

// The line as the survey tree names it: the run's label from its first digit on, with
// "N" appended (L1200 gives 1200N), and its number (1200). RunFileError for a label
// without a digit.
struct RunTreeLine {
  std::string label;
  double number = 0;
};
RunTreeLine run_tree_line(const std::string& run_label);

struct RunStationsOutcome {
  // False when the import ended with a message (no channels, no stations).
  bool finished = false;
  // The statuses of the data-file registration and the reading store.
  int32_t status = 0;
  int32_t readings = 0;
  int32_t station_rows = 0;
};

// Stages 10 to 12 of the import, in the run folder, with the set-up stored and left in
// the records. `tree_line` receives the survey tree's form of the line label. Station
// problems are logged and passed over; any other fault raises, after `stage` was set.
RunStationsOutcome import_run_stations(const std::filesystem::path& run_folder,
                                       const RunSetup& setup, std::string& tree_line,
                                       RunImportLog& log, int32_t& stage);

}  // namespace orvex::eminv
