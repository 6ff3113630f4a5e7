// A transmitter file "emlayer.Tx" + n of an EMLayer run folder: the waveform, the
// frequency, the loop and, optionally, the offsets and attitude of the loop.
#pragma once

#include "eminv/run_folder/run_file_lines.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvex::eminv {

struct RunTransmitter {
  int32_t NumWaveform = 0;
  // Time and amplitude of each point, point after point.
  std::vector<float> Waveform;
  float TxFrequency = 0;
  int32_t TxLoopType = 0;
  int32_t TxOrientation = 0;
  float TxLoopSizeX = 0;
  float TxLoopSizeY = 0;
  int32_t TxTurns = 0;
  std::array<float, 3> TxStationOffset{};
  float TxLoopPitch = 0;
  float TxLoopRoll = 0;
};

// Reads the file. The loop size's second field is Y for loop type 2 only (Y equals X
// otherwise). Offsets and attitude are read when a line containing "Offset" (this
// letter case) follows the turns, and are 0 without one. RunFileError for a negative
// point count or a file that ends before the turns or inside the offset block.
RunTransmitter read_transmitter_file(RunFileLines& file);

}  // namespace orvex::eminv
