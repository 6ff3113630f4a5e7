// One reading of an ELREC block listing: the printed form in which every reading is a
// block of keyword lines opened by a "#" line naming the block, the dipole and the
// array.
#pragma once

#include "import/driver/reader_call.h"

namespace orvex::import {

// Status 0 for a reading, 1 at the end of the data (also a block cut short, noted in
// the text pane), -2 for a field that failed its test (written to the text pane).
void decode_elrec_block(ReaderCall& call);

}  // namespace orvex::import
