// What both Zonge readers do around the blocks of a file: the values every reading
// starts from, the listing heading, and the messages that end the file.
#pragma once

#include "import/driver/reader_call.h"

#include <functional>
#include <istream>
#include <string>
#include <string_view>

namespace orvex::import {

// The values every reading of a Zonge file starts from, set at the start of each file.
// Nothing a set-up block of an earlier file gave is kept, except what the import window
// gives.
void start_zonge_file();

// Reads one file: the defaults, the listing heading (with its line end), then `read_blocks`, which
// returns the message that ends the file (empty when none) and sets the call's status. A ReaderStop
// or a read error ends the file with status -1.
void run_zonge_file(ReaderCall& call, std::string_view heading,
                    const std::function<std::string(std::istream&)>& read_blocks);

}  // namespace orvex::import
