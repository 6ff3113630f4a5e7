// Reading one IRIS ELREC file: the reading defaults, the listing heading, then one
// record after the other through the decoder of the file's variant, each decoded
// reading counted and, when importing, stored.
#pragma once

#include "import/driver/reader_record.h"

namespace orvex::import {

// The reader of the ELREC format codes. Status 0, or negative when a record failed,
// the store failed or the file could not be read (shown).
void read_elrec_file(ReaderCall& call);

// One record of the file through the decoder of its variant; status as the decoder's.
void decode_elrec_data(ReaderCall& call);

}  // namespace orvex::import
