// Taking one input file through one import action: registering it and choosing its
// node (import), the heading of the text pane, the reading defaults, opening the file,
// calling the reader its format code selects and judging what the reader did.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::import {

// True, with "The file <name> is empty" reported, for a file with no byte to read: the
// import window and the menu that hands it a file say the same.
bool refused_as_empty(const std::string& path);

// first_index: index of the first file of the run; file_index: of this file. owner: the
// node to file under (below 1: chosen in the node dialog; an import returns the choice),
// the listing file's number for an export listing, 0 for a scan. status: 0 success,
// negative failure (shown, except a cancelled node choice).
void import_ip_file(int32_t& first_index, int32_t& file_index, std::string& path, int32_t& action,
                    int16_t& first_line_only, int32_t& owner, int32_t& status);

// The values every reading of a file starts from.
void set_reading_defaults();

}  // namespace orvex::import
