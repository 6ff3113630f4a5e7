// The option groups that the "Output Data" press checks and reads, each at its own
// step: the Mx interval of the formats' IP, and of the inversion formats the Res2dinv
// cell split and batch file, the 2-D mesh and model values, the lateral weighting, the
// mesh rounding and the Res3dinv mesh. Each
// gives true when it passed, having filled its fields of the window's edited options and of its
// window's state, or false after showing the one message of its refusal. What a group
// stored before refusing stays, settings included.
#pragma once

#include "export/output_writer.h"
#include "export/window/output_window.h"

#include <cstdint>

namespace orvex::output {

// Whether the press writes IP: not when the Output Data list shows "Resistivity Only".
bool ip_written(const OutputWindowControls& controls);
// The Mx interval of the Mx start and end boxes into the current window set. Only IP
// reads it, so the press checks it (and asks for a window set) only when IP is
// written: a resistivity survey needs neither.
bool check_mx_interval(const OutputWindowControls& controls);

// The array-type code is the item data of the chosen array type (0 "All IP Data").
bool check_res2dinv_options(OutputWindow& window, int32_t array_code);
// Writes the DAVO2Z settings DepthMesh, ZPadding and XPadding (through the padding
// helper), ResModels, IPModels and, for UBC IP2D, Version.
bool check_ubc2d_mesh_options(OutputWindow& window, const OutputWriter& writer);
// Writes the DAVO2Z setting Weighting when the weighting files are asked for.
bool check_lateral_weighting(const OutputWindow& window);
// Res3dinv rounds elevations to 0.1 and has no elevation box.
bool check_mesh_rounding(OutputWindow& window, const OutputWriter& writer);
bool check_res3dinv_options(OutputWindow& window);

}  // namespace orvex::output
