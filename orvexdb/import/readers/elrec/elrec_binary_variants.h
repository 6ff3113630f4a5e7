// The decoders of the ELREC binary record variants. Each reads one whole record from the
// stream and fills current_reading and the import dipoles; it returns false when the
// record ends the reader without the completion (the status in the call says why).
#pragma once

#include "import/driver/reader_call.h"
#include "import/readers/elrec/elrec_binary_stream.h"
#include "import/readers/elrec/elrec_record_220_layout.h"

#include <string>

namespace orvex::import {

bool decode_elrec_205_record(ElrecBinaryStream& in, ReaderCall& call, std::string& message);
bool decode_elrec_220_record(ElrecBinaryStream& in, ReaderCall& call, std::string& message);
bool decode_elrec_208_214_record(ElrecBinaryStream& in, ReaderCall& call, std::string& message);
bool decode_elrec_206_record(ElrecBinaryStream& in, ReaderCall& call, std::string& message);

// The windows of a Prosys record head (types 208 to 214 and 220): its non-zero widths,
// or a set chosen for the import that replaces a single window; then the decay.
void rebuild_record_windows(const Elrec220Record& record);
// With a set chosen for the import, odd windows the instrument left empty are filled in
// from their neighbours.
void repair_alternate_windows(const Elrec220Record& record);

}  // namespace orvex::import
