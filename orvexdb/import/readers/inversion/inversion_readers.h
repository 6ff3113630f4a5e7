// The readers of inversion results: Res2dinv and Res3dinv result files (".inv").
#pragma once

#include "import/driver/reader_record.h"

namespace orvex::import {

// Decodes the result file, lists every datum in the text pane and, for an import,
// stores the data. reading_counter: the number of data.
void import_inversion_results(ReaderCall& call);

}  // namespace orvex::import
