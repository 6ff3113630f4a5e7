// The decoders of the ELREC binary record variants. Each reads one whole record from the
// stream and fills current_reading and the import dipoles; it returns false when the
// record ends the reader without the completion (the status in the call says why).
#pragma once

#include "import/import_readers.h"
#include "import/readers/elrec_binary_stream.h"

#include <string>

namespace orvex::import {

bool decode_elrec_205_record(ElrecBinaryStream& in, ReaderCall& call, std::string& message);
bool decode_elrec_220_record(ElrecBinaryStream& in, ReaderCall& call, std::string& message);

// Primary voltage multiplied back by the raw current when the import asks for it.
void unnormalise_primary_voltage();

}  // namespace orvex::import
