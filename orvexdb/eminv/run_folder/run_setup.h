// The set-up of an EMLayer run folder as the import stores it: the control, the start
// model, the transmitters and receivers with their waveforms and channel tables (the
// import's working tables, which the stations read on) and the window set of each
// receiver.
#pragma once

#include "eminv/em_inversion_state.h"
#include "eminv/records/em_records.h"
#include "eminv/run_folder/receiver_file.h"
#include "eminv/run_folder/transmitter_file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::eminv {

struct RunSetup {
  std::string line_label;
  // The run's name: the control is named line label + "_" + description, the start
  // model after the description.
  std::string description;
  EMInversionControl control;
  LayerModel start_model;
  // Transmitter n and receiver n at index n - 1.
  std::vector<RunTransmitter> transmitters;
  std::vector<RunReceiver> receivers;
  // The [Output Time Windows] row of each receiver.
  std::vector<int32_t> window_set_ids;
};

// Stores the set-up in the open survey database (stages 5 to 9 of the import): the
// [Inversion Control] row, "emlayer.mod" and the [Initial Inversion Models] row, each
// transmitter file and its [EM Transmitters] row, each receiver file, its [EM Receivers]
// row and window set. Files are read from `folder`; `stage` is set before each step for
// the import's report. What is read is also left in the program-wide records. A fault
// raises RunFileError or the database's error; rows already added stay.
void store_run_setup(const std::filesystem::path& folder, RunSetup& setup, int32_t& stage);

// The program-wide records given the set-up's values: the control, the start model and
// every transmitter and receiver read so far; what the records held before is dropped.
void leave_setup_in_records(const RunSetup& setup, EmInversionState& state);

}  // namespace orvex::eminv
