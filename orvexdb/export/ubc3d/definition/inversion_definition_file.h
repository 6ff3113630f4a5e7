// Writing the inversion definition file: the UBC 3-D inversion definitions, the output
// window's general and output options, its output transform and the mesh padding, one
// complete record of the options an export used. The File menu's "Save" asks for the
// file; every export writes "Orvexdb_output.inp" beside its output.
#pragma once

#include "export/ubc3d/mesh/mesh_axis.h"
#include "export/ubc3d/definition/ubc3d_definitions.h"

#include <array>
#include <string>

namespace orvex::output {

class OutputWindow;

// The whole file, 101 lines each ended by CR LF, from the definitions, the window's
// controls and output transform and the three mesh axes. Numbers are written in the C
// locale whatever the user's locale; texts as the controls hold them.
std::string inversion_definition_text(const OutputWindow& window,
                                      const UBC3DInversionDefinitions& definitions,
                                      const std::array<MeshAxisDefinition, 3>& mesh_axes);

// Reads the UBC 3-D panel into the program-wide definitions and writes the file at the
// path from them, the window and the program-wide mesh axes. The file is written beside
// the target and takes its name only when complete, so a failure leaves an older file
// of that name as it was and no partial file; the failure is shown as "An error
// occurred while saving the inversion parameters: " and its description, and the
// caller goes on.
void save_inversion_parameters(const OutputWindow& window, const std::string& path);

// The same for the open output window; nothing while none is open. The default of the
// writers' save_inversion_parameters slot.
void save_inversion_parameters_of_open_window(const std::string& path);

// File > "Save": asks for the file (".inp" added to a name without an extension), asks
// before replacing one, and writes it. The current folder is the same afterwards.
void menu_file_save_click(const OutputWindow& window);

}  // namespace orvex::output
