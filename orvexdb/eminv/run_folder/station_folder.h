// The files of one station folder of an EMLayer run: the station list's line, the
// position files and transmitter files that place the loops and receivers for this
// station only, and the observation file of each receiver.
#pragma once

#include "eminv/run_folder/run_file_lines.h"
#include "eminv/run_folder/run_import_log.h"
#include "eminv/run_folder/run_setup.h"
#include "eminv/run_folder/station_inversion_row.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvex::eminv {

// A station of "stations.lst": its label (the first field's text), its position along
// the line (that field's value), East, North, sensor height and ground elevation.
struct StationListEntry {
  std::string label;
  float station = 0;
  float east = 0;
  float north = 0;
  float heli_z = 0;
  float dtm = 0;
};
StationListEntry read_station_list_entry(const RunFileLines& file, std::string line);

// Where the transmitters and receivers of one station are: the run's values, replaced
// for this station by what its folder gives.
struct StationPlacement {
  // Transmitter n and receiver n at index n - 1.
  std::vector<TransmitterPlacement> transmitters;
  std::vector<std::array<float, 3>> receivers;
};
StationPlacement run_placement(const RunSetup& setup);

// Reads "emlayer.pos.Tx" + n (or, without it, "emlayer.Tx" + n) and "emlayer.pos.Rx" + r
// of the station folder into the placement. A file that ends early is reported ("The
// station file <name> is incomplete for station <label>") and leaves that transmitter or
// receiver with the run's values.
void read_station_placement(const std::filesystem::path& station_folder, const std::string& label,
                            const RunSetup& setup, StationPlacement& placement, RunImportLog& log);

// Use flag, second value and observed value of each channel of an observation file;
// none when the file holds fewer channel lines than the receiver has channels.
using ChannelObservations = std::vector<std::array<float, 3>>;
std::optional<ChannelObservations> read_observation_file(RunFileLines& file, int32_t channels);

}  // namespace orvex::eminv
