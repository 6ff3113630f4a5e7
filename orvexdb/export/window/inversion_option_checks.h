// The option groups that the "Output Data" press checks and reads, each at its own
// step: the Mx interval of the formats' IP, and of the inversion formats the Res2dinv
// cell split and batch file, the 2-D mesh and model values, the lateral weighting, the
// mesh rounding and the Res3dinv mesh. Each gives true when it passed, having filled its
// fields of the press's options and of what the press keeps, or false after showing the one
// message of its refusal. None stores anything: the press keeps the values and saves the
// settings once its run has written (PressKept).
#pragma once

#include "export/inversion_mesh_boxes.h"
#include "export/output_writer.h"
#include "export/window/output_window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvex::output {

// The UBC 2-D models (element 1 of the UBC 3-D definitions' model arrays). Outside the
// press's values: a nested type with member defaults is not default-constructible for
// std::optional until the enclosing class is complete, which clang holds to.
struct PressUbc2dModels {
  float res_initial = 100, res_reference = 100, chg_initial = 1, chg_reference = 1;
};

// What the checks decoded beyond the options: the window's values the press keeps and
// the DAVO2Z settings it saves, in this order, once its run has put its files in place.
struct PressKept {
  InversionMeshBoxes mesh_boxes;
  // The UBC 2-D models, when read.
  std::optional<PressUbc2dModels> ubc2d_models;
  std::optional<std::pair<float, float>> mx_interval;  // start and end
  std::vector<std::pair<std::string, std::string>> settings;
  // The press checked the window's error boxes or switches: the window keeps them as the
  // program's defaults.
  bool error_terms_checked = false;
};

// Whether the press writes IP: not when the Output Data list shows "Resistivity Only".
bool ip_written(const OutputWindowControls& controls);
// The Mx interval of the Mx start and end boxes, which the press gives the current window
// set. Only IP reads it, so the press checks it (and asks for a window set) only when IP
// is written: a resistivity survey needs neither.
std::optional<std::pair<float, float>> checked_mx_interval(const OutputWindowControls& controls);

// The array-type code is the item data of the chosen array type (0 "All IP Data").
bool check_res2dinv_options(const OutputWindow& window, int32_t array_code, OutputOptions& options);
// Keeps the DAVO2Z settings DepthMesh, ZPadding and XPadding (the lists the padding
// helper passes), ResModels, IPModels and, for UBC IP2D, Version.
bool check_ubc2d_mesh_options(const OutputWindow& window, const OutputWriter& writer,
                              OutputOptions& options, PressKept& kept);
// Keeps the DAVO2Z setting Weighting when the weighting files are asked for.
bool check_lateral_weighting(const OutputWindow& window, PressKept& kept);
// Res3dinv rounds elevations to 0.1 and has no elevation box.
bool check_mesh_rounding(const OutputWindow& window, const OutputWriter& writer,
                         OutputOptions& options);
// Also takes the window's "fix the Vp sign" switch into the options' error terms.
bool check_res3dinv_options(const OutputWindow& window, OutputOptions& options);

}  // namespace orvex::output
