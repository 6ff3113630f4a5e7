// The mesh section of a Res3dinv data file, after its title: the drillhole form when a
// drillhole geometry is in force, the trapezoidal form when asked for, else the
// non-uniform grid lines of both axes.
#pragma once

#include "export/output_file.h"
#include "export/res3d/res3d_export_state.h"

#include <cstdint>

namespace orvex::output {

// Writes the section from the run's node lists and the output options.
// With "Local Grid" the elevation triangulation is rebuilt in local coordinates first;
// the export's driver rebuilds it in map coordinates when it ends. Status 0, or -1 after
// "An error occurred while creating the red3d mesh: " (the lines written stay).
void output_res3d_mesh(OutputFile& out, const Res3dRun& run, int32_t& status);

// The forms' bodies, each throwing on a failure. The non-uniform form writes its two
// size lines first, with the padding counts given (the older writer pads with one line).
void write_drillhole_mesh(OutputFile& out, const OutputOptions& o);
void write_trapezoidal_mesh(OutputFile& out, const Res3dRun& run);
void write_nonuniform_mesh(OutputFile& out, const Res3dRun& run, int32_t x_padding_count,
                           int32_t y_padding_count);

}  // namespace orvex::output
