// The decay engine: loads the decay of one reading row, applies one edit, builds the
// result matrix and gives the chargeability, total chargeability, first-window
// secondary voltage and, on request, the decay on the current window set.
#pragma once

#include "dao/dao.h"
#include "db/readings/field_order.h"
#include "processing/decay/decay_edits.h"
#include "processing/decay/decay_outputs.h"

#include <cstdint>

namespace orvex::processing {

// The write_back that stores Mx, MxStart and MxEnd but keeps the row's TotalChargeability
// (the instrument's) unless the action changed the decay or the row holds none.
inline constexpr int16_t kStoreMxKeepTotal = 1;

// `readings` is positioned on the reading's row and stays there. The edited decay and,
// with write_back (-1, or kStoreMxKeepTotal), Mx, TotalChargeability, MxStart and MxEnd
// are stored in one update of the row at the end, so a failure stores nothing. A failure
// gives mx and total_chargeability -9999; outputs a path does not reach keep the caller's
// values. output_values receives the output windows (output_count > 0) and supplies the
// new working values of SetWorkingValues.
void process_reading_decay(int16_t action, kestrine::dao::Recordset& readings, int32_t em_mode,
                           float mx_start, float mx_end, float& mx, float& total_chargeability,
                           float& first_secondary_voltage, int16_t write_back, int32_t output_count,
                           DecayOutputs& output_values);
// The same for a walk over the rows of one recordset: `columns`, kept by the caller for
// that recordset, finds each column the engine reads once rather than by name a row.
void process_reading_decay(int16_t action, kestrine::dao::Recordset& readings,
                           db::FieldOrder& columns, int32_t em_mode, float mx_start, float mx_end,
                           float& mx, float& total_chargeability, float& first_secondary_voltage,
                           int16_t write_back, int32_t output_count, DecayOutputs& output_values);

// Asks for the stored results a short decay is given, on the recordset's current row: a
// walk that processes its rows' decays then fetches them with its other fields from its
// first row, not only once the first short decay comes (which would make it fetch the
// rows it holds ahead again).
void ask_short_decay_fields(kestrine::dao::Recordset& readings);

}  // namespace orvex::processing
