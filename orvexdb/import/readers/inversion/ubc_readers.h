// The reader of the observed and predicted data files of the UBC 2-D and 3-D DC/IP
// inversions, which writes their values into the stored readings they were exported
// from.
#pragma once

#include "import/driver/reader_record.h"

namespace orvex::import {

// One file of the run: file_index 0 the potential file, 1 the chargeability file.
void import_ubc_predicted_data(ReaderCall& call);

}  // namespace orvex::import
