// Loading the user's coordinate systems and their priority order from the settings
// store, with the migration of values kept under an older name form.
#pragma once

namespace qelgrid::projections {

// Rebuilds the coordinate-system list and the priority list from section "Projection"
// and "ProjectionPriority"/"OrderList". Each value that passes its check is merged into
// the list and written back in the current form; a value under "name|ER Mapper name"
// moves to its plain name once that is stored. A value that fails its check is shown
// by the check and stays in the store untouched, out of the list. Values with empty
// data, fewer than 12 fields or no name are removed. A failure is shown and keeps what
// was loaded so far.
void load_coordinate_systems();

}  // namespace qelgrid::projections
