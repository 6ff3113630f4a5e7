// One reading of a Zonge AVG file: a run of lines at one transmitter and receiver
// place, its summary line followed by one line per odd harmonic.
#pragma once

#include "import/driver/reader_call.h"

#include <cstdint>
#include <string>

namespace orvex::import {

// The column layouts of AVG files: plain, with station increments, with GDP stations.
enum AvgLayout : int32_t { kAvgPlain = 0, kAvgStationIncrement = 1, kAvgGdpStations = 2 };

// Decodes the block held in dump_reader_state().import_block_lines. status: 0 decoded;
// -1 stopped (the message, already shown, is returned, or is empty after the error
// path's message box); the store's negative status when the reading was not stored. A
// date the block gives that cannot be read is counted in the call's reasons.
void decode_zonge_avg_block(ReaderCall& call, std::string& message, int32_t layout,
                            float line_azimuth, int32_t& reading_counter, int32_t& status);

}  // namespace orvex::import
