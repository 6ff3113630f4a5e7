// The grid viewer's own debug file, "qelgridview.debug" in the current folder, which a
// host starts and appends to through log_debug_message.
#pragma once

#include <cstdint>
#include <string_view>

namespace qelgrid::viewer {

inline constexpr std::string_view viewer_debug_file_name = "qelgridview.debug";

// iact -1: shows "Debug file: " and the current folder, then starts the file with
// "Debug for <control_name> started at : <date>". Any other iact appends msgstr as one
// line when the file exists, and does nothing otherwise. A file that cannot be written
// throws std::system_error to the caller.
void log_debug_message(int32_t iact, std::string_view msgstr, std::string_view control_name);

}  // namespace qelgrid::viewer
