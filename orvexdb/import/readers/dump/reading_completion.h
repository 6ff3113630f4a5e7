// Handing a decoded reading on: the geometry set-up of the import framework, then the
// reading store, the export listing or nothing, by the action of the import.
#pragma once

#include "import/driver/reader_call.h"

#include <cstdint>

namespace orvex::import {

// The stations of C1 and C2 (transmitter) and P1 and P2 (receiver) in the import
// dipoles.
void set_electrode_stations(double c1, double c2, double p1, double p2);

// Runs the geometry set-up on current_reading and the import dipoles: the call's own
// when it hands one, else set_reading_geometry on the import dipoles. Returns its status.
int32_t complete_reading_geometry(const ReaderCall& call);

// The storing rule of the dump readers: with action 1 the reading goes to the store
// (unless the operator skipped it, or the import set it off for having neither a current
// nor a Vp, and such readings are to be ignored: then the call counts it under the reason
// kept_back_reason gives, so that the summary says it was passed over), with action 2 to
// the export listing; other actions only list. Returns the store's status, 0 when nothing
// was stored.
int32_t hand_over_reading(ReaderCall& call, bool interactive);

}  // namespace orvex::import
