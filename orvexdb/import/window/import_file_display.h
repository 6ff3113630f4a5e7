// Showing a chosen input file in the import window: its text, the scan listing of an
// ELREC binary file, or the table of a Geosoft database; and fixing the file's format
// code for the runs that follow.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::import {

// The text pane shows at most this many bytes of a file.
inline constexpr std::size_t kShownFileBytes = 32000;

// The ELREC formats stored in binary, whose content is shown as a scan listing.
bool is_elrec_binary_code(int32_t code);

// Shows the file in the import window (text pane or database grid) and, unless an
// inversion result is preset, detects its format into import_file_type.
void display_ip_file(const std::string& path);

// The import options back to the neutral state in which an ELREC binary file is
// scanned for display: no coordinate conversion, units or line settings of the window.
void reset_options_for_elrec_scan();

}  // namespace orvex::import
