// The UBC DCIP3D export of the output window: one set of input files of the inversion
// programs for the whole selection, written into the output folder.
#pragma once

#include "export/output_writer.h"
#include "export/selection/select_output_dataset.h"

namespace orvex::output {

// Selects the readings by the window's choices and writes the mesh, the weighting,
// definition, control and batch files, the observation and lookup files and the
// topography files, then shows "Processing complete" naming the output folder. An
// empty selection ends after the selection's own message; a cancelled or refused mesh
// stops before any further file. A failure shows "An error occurred while exporting the
// data: " and ends the run; files already written stay.
OutputStatus output_dcip3d(const OutputRequest& request);

// One run of a UBC 3-D writer: its reading selection, which the mesh, observation and
// topography stages read. Each run has its own.
struct Dcip3dRun {
  OutputSelectionState selection;
  // The request's options; the mesh set-up keeps the editor's fallback roundings in them.
  OutputOptions options;
};

// The press's selection choices from the request, with the clip limits of the window's
// "Area Selection".
SelectionChoices dcip3d_selection_choices(const OutputRequest& request);

// The stages after a selection that holds records: mesh, weighting files, definition
// file, control and batch files, locations table, observation, lookup and topography
// files, then "Processing complete". Stopped when the mesh set-up was cancelled or
// refused (nothing further is written). Throws on a failure it does not report.
OutputStatus write_dcip3d_file_set(const OutputRequest& request, Dcip3dRun& run,
                                   const SelectionChoices& choices, SelectionResult& selection);

}  // namespace orvex::output
