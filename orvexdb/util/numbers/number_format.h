// Numbers written as text by a format pattern of digit placeholders, as the displays
// and listings of the program use them ("0", "0.000", "#,##0.0", "0.00E+00", ...).
#pragma once

#include "base/pattern_format.h"

#include <string>
#include <string_view>

namespace orvex::util {

// Formats with the pattern with the given separators (see base/pattern_format.h).
using kestrine::base::format_pattern;

// Positions and lengths as they are stored: one decimal always, and up to four where the
// stored value holds them, so a line of 0.25 m electrodes shows and keeps its 0.75 m.
inline constexpr std::string_view kStoredPosition = "0.0###";

// The user's locale's separators as single bytes (a separator outside them, such as a
// narrow no-break space, falls back to "." for the decimal and a blank for the group).
struct DisplaySeparators {
  char decimal = '.';
  char group = ' ';
};
DisplaySeparators display_separators();

// The same with the user's locale's separators, for texts the user reads.
std::string format_pattern_for_display(double value, std::string_view pattern);
// The same with separators found before, for many numbers of one text.
std::string format_pattern_for_display(double value, std::string_view pattern,
                                       const DisplaySeparators& separators);

}  // namespace orvex::util
