#include "eminv/run_folder/station_folder.h"

#include "util/parsing/text_tokens.h"

#include <system_error>

namespace orvex::eminv {

namespace fs = std::filesystem;

namespace {

// A station file that ended before the values it should give.
struct StationFileEnded {};

std::string next_line(RunFileLines& file) {
  if (file.at_end()) throw StationFileEnded{};
  return file.line();
}

std::array<float, 3> offsets_line(RunFileLines& file) {
  std::string line = next_line(file);
  std::array<float, 3> offsets{};
  for (float& v : offsets) v = next_single(file, line);
  return offsets;
}

void attitude_line(RunFileLines& file, TransmitterPlacement& tx) {
  std::string line = next_line(file);
  tx.pitch = next_single(file, line);
  tx.roll = next_single(file, line);
}

// "emlayer.pos.Tx" + n: a label, the offsets, a label, pitch and roll.
void read_tx_position_file(RunFileLines& file, TransmitterPlacement& tx) {
  next_line(file);
  tx.offset = offsets_line(file);
  next_line(file);
  attitude_line(file, tx);
}

// A station's "emlayer.Tx" + n: three lines and the run's waveform points passed over,
// then eight lines of which the last holds pitch and roll, then, when the file goes
// on, a line with "Offset" before the offsets.
void read_tx_file(RunFileLines& file, int32_t waveform_points, TransmitterPlacement& tx) {
  for (int32_t i = 0; i < 3 + waveform_points + 7; ++i) next_line(file);
  attitude_line(file, tx);
  if (file.at_end()) return;
  if (file.line().find("Offset") != std::string::npos) tx.offset = offsets_line(file);
}

bool is_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Reads the file when it is there; true when it was read whole. A file that ends early
// is reported and the placement keeps what it held before.
template <class Placement, class Read>
void read_if_present(const fs::path& folder, const std::string& name, const std::string& label,
                     Placement& placement, RunImportLog& log, Read read) {
  std::ifstream in = open_run_file(folder / name);
  RunFileLines file(in, name);
  Placement read_values = placement;
  try {
    read(file, read_values);
  } catch (const StationFileEnded&) {
    const std::string text = "The station file " + name + " is incomplete for station " + label;
    log.log_line(text);
    log.progress_line(text);
    return;
  }
  placement = read_values;
}

}  // namespace

StationListEntry read_station_list_entry(const RunFileLines& file, std::string line) {
  StationListEntry entry;
  entry.label = util::next_token(line);
  entry.station = file.single_value(entry.label);
  for (float* v : {&entry.east, &entry.north, &entry.heli_z, &entry.dtm})
    *v = file.single_value(util::next_token(line));
  return entry;
}

StationPlacement run_placement(const RunSetup& setup) {
  StationPlacement placement;
  for (const RunTransmitter& t : setup.transmitters)
    placement.transmitters.push_back({t.TxStationOffset, t.TxLoopPitch, t.TxLoopRoll});
  for (const RunReceiver& r : setup.receivers) placement.receivers.push_back(r.RxOffset);
  return placement;
}

void read_station_placement(const fs::path& station_folder, const std::string& label,
                            const RunSetup& setup, StationPlacement& placement, RunImportLog& log) {
  for (std::size_t i = 0; i < placement.transmitters.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    TransmitterPlacement& tx = placement.transmitters[i];
    if (is_file(station_folder / ("emlayer.pos.Tx" + n))) {
      read_if_present(station_folder, "emlayer.pos.Tx" + n, label, tx, log, read_tx_position_file);
    } else if (is_file(station_folder / ("emlayer.Tx" + n))) {
      const int32_t points = setup.transmitters[i].NumWaveform;
      read_if_present(
          station_folder, "emlayer.Tx" + n, label, tx, log,
          [points](RunFileLines& file, TransmitterPlacement& t) { read_tx_file(file, points, t); });
    }
  }
  for (std::size_t i = 0; i < placement.receivers.size(); ++i) {
    const std::string name = "emlayer.pos.Rx" + std::to_string(i + 1);
    if (!is_file(station_folder / name)) continue;
    read_if_present(station_folder, name, label, placement.receivers[i], log,
                    [](RunFileLines& file, std::array<float, 3>& offsets) {
                      next_line(file);
                      offsets = offsets_line(file);
                    });
  }
}

std::optional<ChannelObservations> read_observation_file(RunFileLines& file, int32_t channels) {
  ChannelObservations values;
  try {
    for (int i = 0; i < 3; ++i) next_line(file);
    for (int32_t c = 0; c < channels; ++c) {
      std::string line = next_line(file);
      next_single(file, line);
      std::array<float, 3> channel{};
      for (float& v : channel) v = next_single(file, line);
      values.push_back(channel);
    }
  } catch (const StationFileEnded&) {
    return std::nullopt;
  }
  return values;
}

}  // namespace orvex::eminv
