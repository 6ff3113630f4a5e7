// What the instrument dump readers keep beyond one block: the listing waiting for the
// status box, the lines of the block being decoded and its number, the receiver channel
// table of the Zonge readers and the positions of the reading being decoded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

// One receiver channel of a Zonge block. Values the block does not give stay at
// kMissing, so that no value of an earlier block reaches a reading.
struct GdpChannel {
  static constexpr float kMissing = -99999.0f;
  static constexpr int32_t kMaxHarmonics = 128;

  int32_t number = 0;
  std::string component;  // ten characters, as the file gives it
  bool in_use = false;
  float n = kMissing;
  float magnitude = kMissing;  // mV
  float phase = kMissing;      // mrad
  double resistivity = kMissing;
  double standard_deviation = kMissing;
  double self_potential = kMissing;
  double contact_resistance = kMissing;
  float primary_voltage = kMissing;  // mV
  // Harmonics (frequency domain) or windows (time domain), entry 0 the first; sized by
  // what the block gives.
  std::vector<float> amplitudes;
  std::vector<float> phases;

  // The value at a 1-based index, kMissing where the block gave none.
  float amplitude(int32_t index) const;
  float phase_at(int32_t index) const;
};

struct DumpReaderState {
  std::string import_listing_text;
  // The block being decoded, its first line first (at most 64 lines).
  std::vector<std::string> import_block_lines;
  int32_t import_zonge_block_count = 0;
  int32_t import_block_number = 0;
  bool import_skip_reading = false;
  std::string import_file_line_label;
  double import_tx_station = 0;
  double import_rx_station = 0;
  // The gradient transmitter electrodes a Zonge set-up block gives; used when the import
  // window gives none.
  double file_gradient_c1 = -1e32;
  double file_gradient_c2 = -1e32;
  std::vector<GdpChannel> gdp_channels;
};

DumpReaderState& dump_reader_state();
void reset_dump_reader_state();

}  // namespace orvex::import
