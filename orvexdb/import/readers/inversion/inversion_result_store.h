// Storing a decoded Res2dinv or Res3dinv result: every datum becomes current_reading
// with its two import dipoles and goes to the reading store, either merged into the
// stored reading that the Res3dinv location table names or filed as a new reading.
#pragma once

#include "import/driver/reader_call.h"
#include "import/readers/inversion/inversion_result_file.h"

#include "db/readings/reading_match.h"
#include "db/readings/reading_record.h"

#include <string>

namespace orvex::import {

// The values the pass resets before its first datum (for every action).
void reset_inversion_store_values();

// The location-table criteria of a datum whose electrodes are placed in the import
// dipoles: within 1 on X, Y and Z (downhole rows), else within 5 on X and Y, with the
// receiver electrodes exchanged when asked. The positions are bound (two decimals).
db::BoundCriteria inversion_location_criteria(const InversionResultDatum& datum, bool downhole,
                                              bool exchange_receivers);

// Turns one datum into current_reading and the import dipoles, as the store hands it
// on; true when it matched a row of the location table.
bool prepare_inversion_reading(const InversionResultDatum& datum,
                               const InversionResultHeader& header, const ReaderCall& call);

// The store pass over the table: advances the reading counter once per datum and, on
// the merge road, sets the stored counter to the data that found their reading.
void store_inversion_results(const InversionResult& result, ReaderCall& call);

}  // namespace orvex::import
