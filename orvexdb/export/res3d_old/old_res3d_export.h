// The older Res3dinv writer ("Use old Brask/UBC 3D output routines"): its own reading
// selection, then the whole data file under a typed name in the output folder.
#pragma once

#include "export/output_writer.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace orvex::output {

// Selects and loads the readings, pairs vector readings, asks for the file name, writes
// the title, mesh, locations table, point electrodes, data lines and topography, stores
// the error estimates of readings without their own, and shows "Processing complete"
// naming the output folder.
// A name that is not one plain file name, or names the open database, is refused; an
// existing file of the name is replaced without a question. Any failure shows "An error
// occurred while exporting the data: " and leaves no partial file; the triangulation is
// back in map coordinates and the locations recordset closed however it ends.
OutputStatus output_res3dinv_old(const OutputRequest& request);

// Why a typed answer cannot name the data file in the folder (a folder part, "." or
// "..", wildcards, the open survey database); empty when it can.
std::string old_res3d_file_name_refusal(std::string_view answer,
                                        const std::filesystem::path& folder);

}  // namespace orvex::output
