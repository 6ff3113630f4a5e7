// The readers of inversion results: Res2dinv and Res3dinv result files (".inv").
#pragma once

#include "import/driver/import_readers.h"

namespace orvex::import {

// Decodes the result file, lists every datum in the text pane and, for an import,
// stores the data. reading_counter: the number of data.
void import_inversion_results(ReaderCall& call);

// Puts the inversion-result readers into the driver's reader table.
void install_inversion_readers();

}  // namespace orvex::import
