// Zonge AVG files: a short header per survey line ("\ " and the title, the dipole
// spacing, the heading line) and one fixed-width line per window (time domain) or per
// frequency (frequency domain) of each reading; a time-domain reading written without IP
// is one line with its resistivity. The E3D CSEM file set writes the same
// header and frequency lines, with a component and an apparent-resistivity column, into
// its AVG files. A value the reading lacks (its IP when only the IP is rejected, a
// missing window, resistivity or voltage) is "*", as Zonge files mark it; the current
// keeps every digit, and any other value wider than its cell loses decimals, never
// digits.
#pragma once

#include "export/exchange/exchange_line.h"
#include "export/exchange/line_entry.h"

#include "processing/window_sets/time_window_set.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// "$ ASPACE=25.0m".
std::string avg_spacing_line(double line_dipole);

// The heading line of the data type; CSEM spectra have their component and apparent
// resistivity columns.
std::string avg_heading_line(int32_t data_type, int32_t survey_type);

// What every line of a reading begins with: " 2  ", C1, P1, the plot point (the mean of
// the four stations) and the N-level.
std::string avg_reading_prefix(const LineEntry& reading);

// One line per output window: the current (A), resistivity, Mx, metal factor (1000 Mx
// over the resistivity), the deviation (%) and primary voltage (mV) of the reading, then
// the window's time (the first delay as the first centre, contiguous windows) and value.
std::vector<std::string> avg_time_lines(const LineEntry& reading,
                                        const processing::TimeWindowSet& windows);

// The one line of a reading written without IP ("Resistivity Only", time domain): the
// columns of avg_time_lines with the chargeability, the metal factor, the time and the
// decay "*".
std::string avg_resistivity_line(const LineEntry& reading);

// Frequency-domain AVG lines hold no resistivity: the refusal of a press for resistivity
// alone, with what to choose instead.
inline constexpr std::string_view kZongeFrequencyResistivityRefusal =
    "Zonge AVG files of frequency-domain data hold no resistivity column, so \"Resistivity "
    "Only\" would write no data. Choose \"Resistivity + IP\" in Output Data, or a column "
    "format such as Geosoft/AMIRA for the resistivity alone";

// The line of frequency i (1-based) of the reading: the frequency, the component ("Ex",
// or the reading's own in the CSEM variant, with its apparent resistivity), the current,
// the amplitude and phase (mrad) and the two parts of the frequency's value times 1000.
std::string avg_frequency_line(const LineEntry& reading, const processing::TimeWindowSet& windows,
                               int32_t i, bool csem);

// The lines of frequencies `first` to the set's last.
std::vector<std::string> avg_frequency_lines(const LineEntry& reading,
                                             const processing::TimeWindowSet& windows,
                                             int32_t first, bool csem);

// The writer of the Zonge format: the header block and the lines of every reading, to
// the line's file and the all-lines file, whichever are open.
void write_zonge_avg_line(ExchangeLine& line);

}  // namespace orvex::output
