// ELREC receivers store chargeabilities normalised to a reference decay; the import
// option " Convert Elrec normalised to raw" undoes that with fixed factors per window
// type and on-time.
#pragma once

namespace orvex::import {

// Scales TotalChargeability and the first working decay values of current_reading by the
// factors of the import's ELREC window type and the on-time (s), then copies the working
// values into the second working and the unedited rows.
void denormalise_elrec_values(const float& on_time);

}  // namespace orvex::import
