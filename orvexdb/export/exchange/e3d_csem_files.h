// The E3D CSEM file set of a line: the E3D data file (a header, then for every
// transmitter and every frequency after the first a block with the transmitter's
// electrodes and one line per receiver with the electric field's real and imaginary
// parts), one column file per component in a folder of the component's name, and
// Zonge-style AVG files per receiver and per component and receiver. A number wider
// than its field loses decimals, never digits; one whose whole part does not fit is
// written as missing ("*").
#pragma once

#include "export/exchange/exchange_line.h"
#include "export/exchange/line_entry.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// A field component the data file has no value for.
inline constexpr std::string_view kE3dNullField =
    "           *   5.650E-10           *   1.014E-10";
// The three magnetic components, never given.
inline constexpr std::string_view kE3dMagneticFields = "   * * * *   * * * *  * * * *";

// x, y and z in 10 characters each, with no separator but the blank each keeps.
std::string e3d_position_text(double x, double y, double z);
// The real and imaginary parts (V/m) with their fixed uncertainties: 49 characters.
std::string e3d_component_field(double re, double im);
// The position text and the Ex, Ey and Ez fields, then the magnetic components.
std::string e3d_receiver_line(std::string_view position, const std::array<std::string, 3>& fields);

// A run of entries (positions in the line order, from 1) with one transmitter: equal C1
// and equal C2; its receivers are the places where P1 or P2 changes, plus one.
struct E3dTransmitterGroup {
  int32_t first = 0, last = 0, receivers = 0;
};
std::vector<E3dTransmitterGroup> e3d_transmitter_groups(const LineDataMatrix& m);

// The block of one transmitter and frequency, from the reading at hand.
std::vector<std::string> e3d_transmitter_block(const LineEntry& reading, float frequency,
                                               int32_t receivers);

// Creates the component folders and opens the component and AVG files of the line in
// its file set: per component its column file and then its receivers' AVG files, then
// the receivers' AVG files. Throws OutputError when a folder cannot be made, a name
// leads out of the output folder or a kind would need more than 64 files.
void open_CSEM_files(ExchangeLine& line);
// Closes (puts in place) every file of the set, whatever fails; the failures are listed.
std::vector<std::string> close_CSEM_files(ExchangeLine& line);
// The format's closing slot: every file closed, then the first failure raised.
void close_e3d_line_files(ExchangeLine& line);

// Why E3D CSEM files cannot hold the run's readings: readings other than CSEM.
std::string e3d_refusal(int32_t survey_type, int32_t window_count);

// The writer of the format: the header block of every file of the set, then the walk
// over the transmitter groups, one pass per frequency after the first.
void write_e3d_csem_line(ExchangeLine& line);

}  // namespace orvex::output
