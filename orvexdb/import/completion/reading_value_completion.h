// Settling the values of an imported reading once its electrodes are placed: the
// geometric factor, whichever of Vp, current and apparent resistivity the file did not
// give, the use flags when nothing usable was given, the chargeability scaled by Vp or
// turned into mV/V, and Mx over the reading's own Mx window.
#pragma once

#include "db/readings/geometric_factor.h"
#include "db/readings/reading_record.h"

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
  // Vp, the current and the geometric factor give a negative apparent resistivity: its
  // absolute value is stored and the resistivity is turned off, so that the reading is
  // seen rather than taken as it stands.
  bool negative_resistivity = false;
  // The electrodes give no geometric factor (two of them at one place): no resistivity.
  bool shared_electrode = false;
  // The current is 0 or was left out: the file's resistivity and Vp are kept as read.
  bool unmeasured_current = false;
  // Neither a Vp nor a resistivity above 0: the reading is turned off as well.
  bool no_resistivity = false;
  // The current was not measured and neither a Vp nor a resistivity above 0 was given:
  // the reading is turned off as well.
  bool nothing_measured = false;
  // The resistivity was formed from Vp, the current and K, as the import does whenever it
  // has them, and the file's differs from it beyond the rounding of the printed values:
  // their difference relative to the one formed; 0 when they agree or the file gave none.
  double resistivity_difference = 0;
  // The file gave no Vp: it was formed from the resistivity, the current and K.
  bool vp_formed = false;
};

// Completes `reading` with the import options and the current window set; the current
// set keeps the reading's Mx window afterwards, as later readings expect.
ValueCompletion complete_reading_values(db::ReadingWithTexts& reading,
                                        const ReadingElectrodes& electrodes);

}  // namespace orvex::import
