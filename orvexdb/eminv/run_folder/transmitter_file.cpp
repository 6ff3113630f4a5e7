#include "eminv/run_folder/transmitter_file.h"

#include "eminv/run_folder/run_import_log.h"

#include <string>

namespace orvex::eminv {

RunTransmitter read_transmitter_file(RunFileLines& file) {
  RunTransmitter tx;
  tx.NumWaveform = file.labelled_whole();
  if (tx.NumWaveform < 0)
    throw RunFileError("The file " + file.file_name() + " gives " + std::to_string(tx.NumWaveform) +
                       " waveform points");
  file.skip_label();
  for (int32_t i = 0; i < tx.NumWaveform; ++i) {
    std::string point = file.line();
    const float time = next_single(file, point);
    tx.Waveform.push_back(time);
    tx.Waveform.push_back(next_single(file, point));
  }
  tx.TxFrequency = file.labelled_single();
  tx.TxLoopType = file.labelled_whole();
  tx.TxOrientation = file.labelled_whole();
  file.skip_label();
  std::string size = file.line();
  tx.TxLoopSizeX = next_single(file, size);
  tx.TxLoopSizeY = tx.TxLoopType == 2 ? next_single(file, size) : tx.TxLoopSizeX;
  tx.TxTurns = file.labelled_whole();
  if (file.at_end() || file.line().find("Offset") == std::string::npos) return tx;
  std::string offsets = file.line();
  for (float& offset : tx.TxStationOffset) offset = next_single(file, offsets);
  file.skip_label();
  std::string attitude = file.line();
  tx.TxLoopPitch = next_single(file, attitude);
  tx.TxLoopRoll = next_single(file, attitude);
  return tx;
}

}  // namespace orvex::eminv
