// The finishing pass of the older Res3dinv writer's table: sums become means, and each
// slot gets its use flags and the error estimates that the file and the write-back use.
#include "export/res3d_old/old_res3d_reading_table.h"
#include "export/res3d_old/old_res3d_selection.h"

#include "export/output_options.h"

#include <cmath>

namespace orvex::output {

namespace {

constexpr double kNoChargeability = 999;

void finish_resistivity(OldRes3dSlot& slot, bool ignore_stored, const OutputErrorTerms& p) {
  OldRes3dReading& r = slot.reading;
  r.UseReading = r.UseRes = -1;
  r.ApparentResistivity /= slot.resistivity_count;
  if (slot.resistivity_error_count > 0 && r.ApparentResistivityError > 0 && !ignore_stored) {
    r.ApparentResistivityError /= slot.resistivity_error_count;
  } else if (p.res_error_method == 1) {
    r.ApparentResistivityError =
        std::abs(r.ApparentResistivity) * p.res_error_percent / 100 + p.res_error_floor;
    slot.resistivity_error_count = 1;
  } else {
    r.ApparentResistivityError =
        (std::abs(r.PrimaryVoltage) * p.vp_error_percent / 100 + p.vp_error_floor) /
        r.TransmitterCurrent * 1000;
    slot.resistivity_error_count = 0;
  }
  // A voltage error is not a resistivity error: it is never stored as one.
  slot.res_write_back = slot.resistivity_error_count > 0;
}

void finish_chargeability(OldRes3dSlot& slot, bool ignore_stored, const OutputErrorTerms& p) {
  OldRes3dReading& r = slot.reading;
  r.UseIP = -1;
  r.Mx /= slot.chargeability_count;
  // A stored error is written as it is: a default error stored by an earlier press
  // already holds the floor.
  if (slot.chargeability_error_count > 0 && !ignore_stored)
    r.MxError = r.MxError / slot.chargeability_error_count;
  else
    r.MxError = std::abs(r.Mx) * p.mx_error_percent / 100 + p.mx_error_floor;
  slot.mx_write_back = true;
}

}  // namespace

void finish_old_res3d_slots(OldRes3dReadingTable& table, bool resistivity_only,
                            const OutputOptions& o) {
  const bool ignore_stored = o.errors.ignore_database_errors != 0;
  table.resistivity_count = 0;
  for (int32_t p = 1; p <= table.slot_count(); ++p) {
    OldRes3dSlot& slot = table.slot_at_position(p);
    OldRes3dReading& r = slot.reading;
    r.UseReading = r.UseRes = r.UseIP = 0;
    slot.res_write_back = slot.mx_write_back = false;
    if (slot.voltage_count > 0) {
      r.PrimaryVoltage /= slot.voltage_count;
      r.TransmitterCurrent /= static_cast<float>(slot.voltage_count);
      if (slot.resistivity_count > 0) {
        ++table.resistivity_count;
        finish_resistivity(slot, ignore_stored, o.errors);
        if (!resistivity_only && slot.chargeability_count >= 1) {
          if (r.Mx > 0 || o.positive_mx_only == 0)
            finish_chargeability(slot, ignore_stored, o.errors);
          else
            slot.ip_not_positive = true;
        }
      }
    }
    if (!r.UseIP) r.Mx = kNoChargeability;
  }
}

}  // namespace orvex::output
