// GPX data files: no header, one line of comma-separated values per reading, with a
// transmitter number, the transmitter and receiver positions along the line, the
// acquisition values and at least 13 window values. No value is tested for a missing
// value: a stored null is written as the number it is.
#pragma once

#include "export/exchange/exchange_line.h"
#include "export/exchange/line_entry.h"

#include <cstdint>
#include <string>

namespace orvex::output {

// What a line's readings carry from one to the next: the transmitter number and the
// transmitter position it was last raised at.
struct GpxTransmitters {
  int32_t number = 0;
  float previous = -1.0e32f;
};

// The line of a reading of the survey type with n output windows; raises the
// transmitter number when the reading's transmitter stands elsewhere than the last one.
std::string gpx_reading_line(const LineEntry& reading, int32_t survey_type, int32_t window_count,
                             GpxTransmitters& transmitters);

// Why GPX files cannot hold readings of the survey type (their positions along the line
// are those of in-line arrays only); empty for the arrays they hold.
std::string gpx_refusal(int32_t survey_type, int32_t window_count);

// The writer of the GPX format: the lines of every reading, to the line's file and the
// all-lines file, whichever are open.
void write_gpx_line(ExchangeLine& line);

}  // namespace orvex::output
