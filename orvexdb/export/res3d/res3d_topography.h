// The topography of a Res3dinv export: a ground elevation at every node of the
// non-uniform mesh, padding nodes included, listed in a side file ("X, Y, Z") and
// written as the data file's topography block.
#pragma once

#include "export/output_file.h"
#include "export/res3d/res3d_export_state.h"

#include <cstdint>
#include <filesystem>

namespace orvex::output {

// Writes the side file at topo_path (replacing an older one only once it is complete)
// and then the block, or five "0" lines with "Output Point Electrode Coordinates", to
// the data file. Status 0, or -1 after "An error occurred while creating the red3d
// topo: ".
void output_res3d_topo(const std::filesystem::path& topo_path, OutputFile& out, const Res3dRun& run,
                       int32_t& status);

// The same with the padding counts given, throwing on a failure; the older writer pads
// each axis with one node.
void write_res3d_topography(const std::filesystem::path& topo_path, OutputFile& out,
                            const Res3dRun& run, int32_t x_padding_count, int32_t y_padding_count);

}  // namespace orvex::output
