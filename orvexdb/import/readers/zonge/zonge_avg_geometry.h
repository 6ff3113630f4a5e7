// The electrode steps of an AVG reading: the receiver line of gradient arrays, the
// line check of RIP arrays, the place the locations stand for with the N-level test,
// the four stations, and the geometry with the primary voltage it implies.
#pragma once

#include "import/driver/reader_call.h"

#include <cstdint>
#include <string>

namespace orvex::import {

// G1: a gradient reading's receiver line stands at the transmitter location.
void set_avg_gradient_rx_line();
// G2: a RIP reading's receiver must stand on the line of the header (or 1000 further).
void check_avg_rip_line(const std::string& rx_field);
// G3: shifts the locations by the import window's convention and tests the N level.
void check_avg_n_level(int32_t layout);
// G4: the stations of C1, C2, P1 and P2.
void set_avg_stations(int32_t layout);
// G5: completes the geometry and sets the primary voltage from the resistivity.
void complete_avg_geometry(const ReaderCall& call, int32_t layout);

}  // namespace orvex::import
