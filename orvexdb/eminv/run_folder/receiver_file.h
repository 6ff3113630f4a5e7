// A receiver file "emlayer.Rx" + n of an EMLayer run folder: domain, type, orientation,
// area, offsets, error floor and the channel table.
#pragma once

#include "eminv/run_folder/run_file_lines.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvex::eminv {

// An imported run has at most this many channels per receiver.
inline constexpr int32_t max_run_channels = 60;

struct RunReceiver {
  int32_t RxDomain = 0;
  int32_t RxType = 0;
  // 1 the X component, 2 Y, any other value Z.
  int32_t RxOrientation = 0;
  float RxArea = 0;
  std::array<float, 3> RxOffset{};
  float ErrorFloor = 0;
  int32_t NumChannels = 0;
  // Time (ms), width (ms) and use flag of each channel, channel after channel.
  std::vector<float> Channels;
};

// Reads the file. RunFileError for a channel count below 0 or above 60, or a file that
// ends before its channels.
RunReceiver read_receiver_file(RunFileLines& file);

}  // namespace orvex::eminv
