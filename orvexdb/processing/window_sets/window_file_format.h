// The text form of window-definition files (the default file TimeWindows.dat and the
// files the user reads and writes): a header line, then per set its name, format code,
// count, first delay, Mx interval and one line per window. Lines end in CR LF.
#pragma once

#include "processing/window_sets/time_window_set.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace orvex::processing {

inline constexpr const char* window_file_header = "Time window list";

// Reads the sets of a file one by one.
class WindowFileReader {
 public:
  enum class Result {
    Set,             // a whole set was read
    End,             // an empty name line or the end of the file: the list ends
    Invalid,         // a value missing, not a number or out of range
    EndedInWindows,  // the file ended inside the window lines of a set
  };

  explicit WindowFileReader(std::istream& in) : in_(in) {}

  // Reads the first line: true when its first 16 characters, in upper case, are the
  // header phrase.
  bool read_header();
  // Reads the next set into `set` (its ID is left alone).
  Result next(TimeWindowSet& set);
  // The name line that ended the list (trimmed).
  const std::string& last_name_line() const { return last_name_; }

 private:
  bool next_line(std::string& line);
  std::istream& in_;
  std::string last_name_;
};

// The name a set is written under: an empty name would end the list on reading back.
std::string written_set_name(const std::string& name);

// The whole text of a file holding the sets, in format 1 (centre and width), so that a
// set read back keeps its centres as they were stored.
std::string window_file_text(const std::vector<TimeWindowSet>& sets);

}  // namespace orvex::processing
