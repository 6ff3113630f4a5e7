// One numbered block of a Zonge GDP raw dump: the header every block carries, the
// set-up block that configures the blocks after it, and the data blocks whose channels
// become readings.
#pragma once

#include "import/driver/reader_call.h"

#include <cstdint>
#include <istream>
#include <string>

namespace orvex::import {

// Decodes the block held in dump_reader_state().import_block_lines. status: 0 decoded
// or passed over; -1 stopped (the message, already shown, is returned in `message`, or
// it is empty after the error path's message box); the store's negative status when a
// reading could not be stored. A header date that cannot be read is counted in the
// call's reasons; the call's dates read the file's dates alike.
// The order of day and month the header dates of the blocks still to come in the file
// show (the first that shows it), for the file's dates; the file is left where it was.
util::FileDateOrder::LookAhead gdp_date_look_ahead(std::istream& in);

void decode_zonge_block(ReaderCall& call, std::string& message, int32_t& reading_counter,
                        int32_t& status);

}  // namespace orvex::import
