// Settling the values of an imported reading once its electrodes are placed: the
// geometric factor, whichever of Vp, current and apparent resistivity the file did not
// give, the use flags when nothing usable was given, the chargeability scaled by Vp or
// turned into mV/V, and Mx over the reading's own Mx window.
#pragma once

#include "db/readings/geometric_factor.h"
#include "db/readings/reading_record.h"
#include "import/import_reasons.h"

#include <array>
#include <optional>

namespace orvex::import {

// The electrodes as the geometry set-up hands them on (X, Y, depth below the surface),
// in three dimensions where the file gives every electrode its elevation.
using ReadingElectrodes = db::ReadingElectrodes;

struct ValueCompletion {
  // The chargeability could not be turned into mV/V (a window, or the Mx window, of
  // zero width): the values were left as the file gave them.
  bool unit_conversion_skipped = false;
  // Why the completion turned the resistivity or the reading off, or stored a value other
  // than the file's: a negative apparent resistivity (its absolute value stored, the
  // resistivity off so that the reading is seen rather than taken as it stands), two
  // electrodes at one place (no factor, no resistivity), a current of 0 or none (the file's
  // resistivity and Vp kept as read), neither a Vp nor a resistivity above 0 (the reading
  // off as well), nothing measured at all (the reading off), a file's resistivity other
  // than the one formed from Vp, the current and K beyond the rounding of the printed
  // values (with their relative difference), a Vp formed from the resistivity.
  ReadingReasons reasons;
};

// Completes `reading` with the import options and the current window set; the current
// set keeps the reading's Mx window afterwards, as later readings expect.
ValueCompletion complete_reading_values(db::ReadingWithTexts& reading,
                                        const ReadingElectrodes& electrodes);

}  // namespace orvex::import
