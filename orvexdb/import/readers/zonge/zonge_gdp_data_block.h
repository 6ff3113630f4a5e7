// The steps of a GDP raw data block after its header: the locations, frequency and
// channel lines; the spacing and N-level checks with the harmonic or window section;
// and one reading per channel in use. A step that meets a bad value throws ReaderStop
// with the message for the status box.
#pragma once

#include "import/driver/reader_call.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

struct GdpDataBlock {
  const std::vector<std::string>& lines;
  size_t current = 2;  // 0-based index of the line being decoded
  bool frequency_domain = false;
  int32_t highest_channel = 0;
  float smallest_n = 1000;
  float largest_n = -1000;
  float separation = 0;  // the N level the locations give
};

// Lines 3 and 4 and the channel lines; leaves `current` at the line that ended them.
void read_gdp_channels(GdpDataBlock& block);
// False when the block has no spacing and is passed over (listed as skipped).
bool read_gdp_sections(GdpDataBlock& block);
// Lists, and by the action stores, one reading per channel in use; the store's
// negative status ends the block.
int32_t make_gdp_readings(const GdpDataBlock& block, ReaderCall& call, int32_t& reading_counter);

}  // namespace orvex::import
