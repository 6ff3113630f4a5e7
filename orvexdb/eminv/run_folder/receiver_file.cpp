#include "eminv/run_folder/receiver_file.h"

#include "eminv/run_folder/run_import_log.h"

#include <string>

namespace orvex::eminv {

RunReceiver read_receiver_file(RunFileLines& file) {
  RunReceiver rx;
  rx.RxDomain = file.labelled_whole();
  rx.RxType = file.labelled_whole();
  rx.RxOrientation = file.labelled_whole();
  rx.RxArea = file.labelled_single();
  file.skip_label();
  std::string offsets = file.line();
  for (float& offset : rx.RxOffset) offset = next_single(file, offsets);
  rx.ErrorFloor = file.labelled_single();
  rx.NumChannels = file.labelled_whole();
  if (rx.NumChannels < 0 || rx.NumChannels > max_run_channels)
    throw RunFileError("The file " + file.file_name() + " gives " + std::to_string(rx.NumChannels) +
                       " channels; at most 60 are possible");
  file.skip_label();
  for (int32_t c = 0; c < rx.NumChannels; ++c) {
    std::string channel = file.line();
    for (int v = 0; v < 3; ++v) rx.Channels.push_back(next_single(file, channel));
  }
  return rx;
}

}  // namespace orvex::eminv
