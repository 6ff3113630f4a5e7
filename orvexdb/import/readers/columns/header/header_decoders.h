// The per-kind steps of a column file's header scan. Each works on the scan's state and
// ends the scan by throwing (header_scan.h); the column-name line each leaves is the
// scan's current line.
#pragma once

#include "import/readers/columns/header/header_scan.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::import {

// The array of current_reading by its SurveyType code.
void set_reading_array(int32_t code);
// The first of the (part, code) pairs that the text holds sets the reading's array;
// none leaves it.
struct ArrayWord {
  std::string_view part;
  int32_t code;
};
void set_array_from_words(std::string_view text, std::initializer_list<ArrayWord> words);

// GDD: the field-name line and the first data line (kind), the array of the data line,
// the Windows line.
void decode_gdd_lines(HeaderScan& scan);
void decode_gdd_array(const HeaderScan& scan);
void decode_gdd_windows(HeaderScan& scan);

// SMARTem24: the CONFIG array and the start- and end-time lines.
void decode_smartem24_array(const HeaderScan& scan);
void decode_smartem24_windows(HeaderScan& scan);

// SMARTem24 and NUMTIMES: the start times (the first also the delay) after the "=" of
// one line and as many end times after the "=" of the other.
void decode_time_lines(const std::string& start_line, const std::string& end_line,
                       std::vector<float>& start, std::vector<float>& end);

// TDIP: the "$" keyword lines, up to the first other line.
void decode_tdip_keywords(HeaderScan& scan);

// UNITS: the header lines (kind), the array line, the delay and the widths.
void decode_units_lines(HeaderScan& scan);
void decode_units_array(const HeaderScan& scan);
void decode_units_windows(HeaderScan& scan);

// VULCAN: spacing, base frequency, harmonics and (on an import) the survey transform.
void decode_vulcan_header(HeaderScan& scan);

// LINE header, possibly followed by a NUMTIMES keyword header.
void decode_line_header(HeaderScan& scan);
// The NUMTIMES line in the scan's current line, its start- and end-time lines.
void decode_numtimes_header(HeaderScan& scan);

// ESF keyword lines from the marker line on.
void read_esf_keywords(HeaderScan& scan);

}  // namespace orvex::import
