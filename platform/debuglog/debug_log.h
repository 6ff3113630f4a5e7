// The numbered plain-text debug log. It is off (debug_level 0) unless switched on;
// while it is on, procedures all over the program append entries to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrine::debuglog {

// Mode -1 restarts the log: deletes the file, writes the header "Debug for <program>
// started at : <date>" and restarts the numbering. Any other mode appends the entry
// "N : text". The first entry announces the log file in a message box; at level 2 or
// more every entry is also shown. Nothing happens while debug_level is 0 or below.
// A file that cannot be deleted, created or written throws std::system_error.
void write_debug_log(int32_t mode, std::string_view text);

// Entry and exit lines of a traced procedure: the nesting depth in dots, then
// "start <name>" or "exit <name> <totals>". trace_start raises the depth, trace_exit
// lowers it; a line that cannot be written leaves the depth as it was before the call
// (trace_start) or lowered all the same (trace_exit). Traced code uses TraceScope.
void trace_start(std::string_view procedure);
void trace_exit(std::string_view procedure, std::string_view totals = {});

// A traced procedure: the start line when made, the exit line when it goes out of
// scope, on every path out (an exception included), so the depth cannot drift. An exit
// line that cannot be written is skipped: a destructor must not throw.
class TraceScope {
 public:
  explicit TraceScope(std::string_view procedure);
  ~TraceScope();
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;

  // The totals the exit line reports (the timers' figures, as the procedure has them).
  void set_totals(std::string_view totals) { totals_ = totals; }

 private:
  std::string procedure_;
  std::string totals_;
};

// Writes one line (Windows-1252, CR LF) to a debug file, emptying it first when restart
// is set; the file is closed at once so that it is complete on disk after every call.
// A file that cannot be opened or written throws std::system_error.
void write_debug_file_line(const std::string& path, bool restart, std::string_view line);

// The current date and time in the locale's general date format, as the headers of the
// debug files show it.
std::string general_date_now();

// The running program's name without folder and extension.
std::string executable_name();

// The log file in the current folder.
std::string default_debug_log_path();

}  // namespace kestrine::debuglog
