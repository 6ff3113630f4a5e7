// Switching the debug log on and off: from the command line at program start, from
// the Debug menu item, and at program exit.
#pragma once

#include "util/runtime/program_version.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace orvex::util {

// "Start Orvexdb 5.8.0 16-Dec-2025 09:05" for the given date value.
std::string start_up_line(const ProgramVersion& version, double date);

// The locale's decimal separator (the second character of the text of 1.1) and its
// counterpart, the other of "." and ",".
char locale_decimal_separator();
char decimal_counterpart(char decimal);

// Where the word DEBUG (any case) stands alone in the command line, delimited by blanks
// or the ends of the line; npos when it does not.
size_t find_debug_word(std::string_view command_line);

// Program start. With read_command_line (the program runs under its own name), the
// level starts at 0 and the word DEBUG on its own in the command line (any case)
// switches the log on; the word is blanked out and the command line trimmed. A path
// such as "/home/u/debug_runs/s.mdb" is left whole. Then
// the log path becomes the current folder's "orvexdb.debug" and, with the log on, the
// start-up line is appended. The log is not restarted.
void debug_at_program_start(std::string& command_line, bool read_command_line,
                            const ProgramVersion& version);

// The Debug menu item. Returns whether the item is now ticked (the log on).
bool debug_menu_clicked(const ProgramVersion& version);

// Program exit: with the log on, "Debug Off" and the stop message.
void debug_at_program_exit();

}  // namespace orvex::util
