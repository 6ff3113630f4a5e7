// The RIP station lines of a Geosoft/AMIRA export: for each receiver station a line per
// field component ("Ex", "Ey") and a "Tot" line that combines them, with resistivities
// normalised by the transmitter's primary field at the receiver, window values scaled
// to one sign and size, and the chargeability of the total decay integrated again. The
// component lines go to the XY file and the all-lines file, the total lines to the Tot
// file and the all-lines file. A missing value stays missing through every sum.
#pragma once

#include "export/exchange/exchange_line.h"
#include "export/exchange/line_entry.h"

namespace orvex::output {

// The primary electric field of a grounded dipole C1-C2 carrying `current` at the
// receiver electrode P1 (map positions): its two components and its strength.
struct RipPrimaryField {
  double ex = 0, ey = 0, e = 0;
};
RipPrimaryField rip_primary_field(double c1x, double c1y, double c2x, double c2y, double p1x,
                                  double p1y, double current);
// The field at the reading's own electrodes (its map positions and current).
RipPrimaryField rip_primary_field(const LineEntry& reading);

// Whether the reading at `position` (1-based in the line order) ends its station: it is
// the line's last, or the next has another transmitter line or a greater receiver line.
bool rip_station_ends(const LineDataMatrix& m, int32_t position);

// The writer of RIP readings: the header block of the line to the XY, Tot and all-lines
// files, then the lines of each station. With inversion results each reading's data
// line of model values goes to the XY and all-lines files instead.
void write_rip_line(ExchangeLine& line);

}  // namespace orvex::output
