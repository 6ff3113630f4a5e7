// The Res3dinv export of the output window ("Brask Res3dInv"): one data file of the whole
// selection with its topography side file, the inversion definition file beside it, and
// the locations table the result import reads.
#pragma once

#include "export/output_file.h"
#include "export/output_writer.h"
#include "export/res3d/res3d_export_state.h"
#include "export/selection/select_output_dataset.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace orvex::output {

// Asks for the file (proposed: the survey's name + "_res3d.dat"), writes
// "<name>_output.inp" into the folder the dialog left current, selects the readings,
// pairs them for vector data, builds the mesh nodes and writes the title, mesh, data
// and topography into the output folder. The file is put in place only when every
// section succeeded: an export that ends early or fails leaves an older file of the name
// as it was and no partial data or topography file. The elevation triangulation is back
// in map coordinates and the locations recordset closed however it ends.
OutputStatus output_res3dinv(const OutputRequest& request);

// What both Res3dinv writers share: the press's choices for their selections (with the
// clip limits of its "Area Selection" tab), the run's values the sections read from
// them and the drillhole mode, and the title line for the open survey database at `now`
// (the run's clock).
SelectionChoices res3d_selection_choices(const OutputRequest& request);
void prepare_res3d_run(Res3dRun& run, const SelectionChoices& choices, bool drillholes);
std::string res3d_title_line(double now, const OutputOptions& o);

// The topography side file of a data file: its folder and base name + "_topo.xyz".
std::filesystem::path res3d_topography_path(const std::filesystem::path& data_file);
// Puts the data file in place; when that fails, the side file written for it (none:
// null) is removed too, and the failure goes on.
void finish_res3d_data_file(OutputFile& file, const std::filesystem::path* topography);
// Runs the writer; a failure it raises is shown after the lead and gives Failed.
OutputStatus reported_res3d_run(std::string_view lead, const std::function<OutputStatus()>& run);

}  // namespace orvex::output
