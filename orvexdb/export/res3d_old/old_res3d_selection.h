// The first stage of the older Res3dinv writer: its own two queries, the per-reading
// checks and electrode positions, the loading of readings into its table (combined when
// averaging is asked for) and the pass that forms means, use flags and error estimates.
#pragma once

#include "export/res3d_old/old_res3d_reading_table.h"
#include "export/selection/select_output_dataset.h"

namespace orvex::output {

enum class OldRes3dSelection {
  Loaded,  // the table holds readings for the file
  Ended,   // the message saying why was shown; nothing may be written
};

// Fills the run's table from the survey database. Readings with a missing value the
// writer needs are passed over; database failures and a downhole electrode whose line
// names no drillhole are raised for the writer's error report. Nothing is written to
// the database: the error estimates are stored by write_back_old_res3d_errors once the
// file is complete.
OldRes3dSelection select_old_res3d_readings(OldRes3dRun& run, const SelectionChoices& choices);

// The finishing pass over the loaded slots (means, use flags, errors, Mx 999 where no
// chargeability is taken); sets the table's resistivity count.
void finish_old_res3d_slots(OldRes3dReadingTable& table, bool resistivity_only,
                            const OutputOptions& o);

}  // namespace orvex::output
