// One record of an IRIS Prosys binary file as it lies in the file: the array and
// layout codes, the 244-byte block of measured values, and the extension whose length
// follows from the file version and the layout code.
#pragma once

#include "import/readers/elrec/elrec_binary_stream.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvex::import {

struct Elrec220Record {
  static constexpr int32_t kBlockBytes = 244;
  static constexpr int32_t kWindows = 20;

  int16_t array_code = 0;
  int16_t layout = 0;
  std::vector<uint8_t> block;
  bool has_group = false;
  uint8_t channel_byte = 0;
  float repeat_count = 0;
  float contact_resistance = 0;
  bool has_date = false;
  double date = 0;

  float on_time() const { return block_value<float>(block, 0); }
  float delay() const { return block_value<float>(block, 4); }
  int16_t skip_flag() const { return block_value<int16_t>(block, 10); }
  // Coordinates 1 to 12.
  std::array<float, 12> coordinates() const;
  float self_potential() const { return block_value<float>(block, 60); }
  float primary_voltage() const { return block_value<float>(block, 64); }
  float current() const { return block_value<float>(block, 68); }
  float resistivity() const { return block_value<float>(block, 72); }
  float chargeability() const { return block_value<float>(block, 76); }
  float standard_deviation() const { return block_value<float>(block, 80); }
  // Windows 1 to 20.
  float width(int32_t w) const { return block_value<float>(block, 84 + 4 * (w - 1)); }
  float window_value(int32_t w) const { return block_value<float>(block, 164 + 4 * (w - 1)); }
};

// The bytes of a record of the file version with the layout code; 0 for a layout code
// that is not one of 0 to 3.
int32_t elrec_220_record_size(int32_t file_version, int32_t layout);

// Reads one record from the stream; a record cut short throws BinaryCutShort, a layout
// code other than 0 to 3 a runtime_error.
Elrec220Record read_elrec_220_record(ElrecBinaryStream& in, int32_t file_version);

// The receiver channel, from 1, that a channel byte names: its low four bits hold the
// channel from 0, its high four the number of channels.
int32_t elrec_channel_number(uint8_t channel_byte);

}  // namespace orvex::import
