// The CSEM electrode location file (".loc"): time-stamped positions of moving or
// repositioned CSEM electrodes, one row of [CSEM Electrode Locations] per electrode and
// time. The CSEM readings later find their electrode positions on these tracks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::mainwin {

struct CsemLocation {
  std::string Electrode;
  double ReadingDateTime = 0;  // date value, whole seconds
  double UNIXTime = 0;         // seconds since 1970 plus the line's hundredths
  double X = 0, Y = 0, Z = 0, Alt = 0;
};

// The location a line gives: electrode, year, month, day, hour, minute, seconds (with
// optional hundredths after a point), X, Y, Z, Alt. Nothing when a coordinate is
// missing or not numeric. A date or time part that is not a number, or seconds that
// end the line, raise std::runtime_error. Fields after Alt are ignored.
std::optional<CsemLocation> parse_csem_location_line(std::string_view line);

// Whether the line carries no location: empty, or a comment starting with "!", "#", "/"
// or "\".
bool is_csem_comment_line(std::string_view line);

// Reads the file into the table (a row per electrode and UNIX time, added or updated)
// and writes the audit row; returns the number of locations stored. Errors pass to the
// caller; the rows stored before stay.
int32_t import_csem_location_file(const std::string& path);

// Asks for the file, imports it, tells the count or the error, and leaves the current
// folder as it found it. No menu offers it.
void import_csem_electrode_file();

}  // namespace orvex::mainwin
