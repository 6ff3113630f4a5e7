// Writing the inversion definition file: the UBC 3-D inversion definitions, the output
// window's general and output options, its output transform and the mesh padding, one
// complete record of the options an export used. The File menu's "Save" asks for the
// file; every export writes "Orvexdb_output.inp" beside its output.
#pragma once

#include "export/ubc3d/mesh/mesh_axis.h"
#include "export/ubc3d/definition/ubc3d_definitions.h"
#include "export/ubc3d/ubc3d_panel_state.h"

#include <array>
#include <string>

namespace orvex::output {

class OutputWindow;

// What the file takes from the output window: its UBC 3-D panel, which is read into the
// definitions before the file is written, and the lines of the window's general and
// output options and its output transform, each ended by CR LF. A press reads them once
// when it starts, so that a writer's file holds what the press was given, whatever the
// window shows while the run yields.
struct DefinitionWindowValues {
  UBC3DPanelState ubc3d_panel;
  std::string window_lines;
};
DefinitionWindowValues definition_window_values(const OutputWindow& window);

// The whole file, 101 lines each ended by CR LF, from the definitions, the window's
// lines and the three mesh axes. Numbers are written in the C locale whatever the
// user's locale; texts as the controls hold them.
std::string inversion_definition_text(const std::string& window_lines,
                                      const UBC3DInversionDefinitions& definitions,
                                      const std::array<MeshAxisDefinition, 3>& mesh_axes);
// The same from the window as it is now.
std::string inversion_definition_text(const OutputWindow& window,
                                      const UBC3DInversionDefinitions& definitions,
                                      const std::array<MeshAxisDefinition, 3>& mesh_axes);

// Reads the panel of `values` into the program-wide definitions and writes the file at
// the path from them, the window's lines and the program-wide mesh axes. The file is
// written beside the target and takes its name only when complete, so a failure leaves
// an older file of that name as it was and no partial file; the failure is shown as "An
// error occurred while saving the inversion parameters: " and its description, and the
// caller goes on. The default of the writers' save_inversion_parameters slot.
void save_inversion_parameters(const DefinitionWindowValues& values, const std::string& path);
// The same from the window as it is now.
void save_inversion_parameters(const OutputWindow& window, const std::string& path);

// File > "Save": asks for the file (".inp" added to a name without an extension), asks
// before replacing one, and writes it. The current folder is the same afterwards.
void menu_file_save_click(const OutputWindow& window);

}  // namespace orvex::output
