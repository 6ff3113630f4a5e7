// The positions of a downhole reading's electrodes: an electrode on a line that names a
// drillhole takes its place from [Drillhole Electrodes], the others keep the reading's
// own coordinates.
#pragma once

#include "export/output_options.h"
#include "export/selection/output_reading_record.h"
#include "export/selection/output_selection_state.h"

#include "dao/dao.h"

#include <cstdint>

namespace orvex::output {

// `readings` is on the reading's row; the stations of the working electrodes are set,
// and their depths hold the row's depths. Fills X, Y, Z and depth (depth below the
// surface, positive down). Clears doPoint when a hole electrode's station is not in the
// table; that electrode keeps what it held and the caller must leave the reading out.
// In local coordinates the holes used are marked in the drillhole list. The options give
// the coordinates and the elevation rounding of moved electrodes.
void get_drillhole_locations(kestrine::dao::Recordset& readings, WorkingElectrodes& electrodes,
                             int16_t& doPoint, DrillholeLineCache& cache, const OutputOptions& o);

}  // namespace orvex::output
