// One numbered block of a Zonge GDP raw dump: the header every block carries, the
// set-up block that configures the blocks after it, and the data blocks whose channels
// become readings.
#pragma once

#include "import/driver/reader_call.h"

#include <cstdint>
#include <string>

namespace orvex::import {

// Decodes the block held in dump_reader_state().import_block_lines. status: 0 decoded
// or passed over; -1 stopped (the message, already shown, is returned in `message`, or
// it is empty after the error path's message box); the store's negative status when a
// reading could not be stored.
void decode_zonge_block(const ReaderCall& call, std::string& message, int32_t& reading_counter,
                        int32_t& status);

}  // namespace orvex::import
