// The helpers the "Output Data" press and the writers call, and the one call they make up
// into the output window's form. The helpers are the export's own functions, reached
// through the window's services and the request, so a test hands its doubles to the run
// it drives; the form fills its slot while it is open.
#pragma once

#include "export/ubc3d/definition/inversion_definition_file.h"
#include "export/ubc3d/ubc3d_panel_state.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

struct OutputHelpers {
  // The export's own functions.
  OutputHelpers();

  // Reads the UBC controls into their definitions (the UBC 3-D panel as the press read
  // it); 0 means all parts.
  std::function<void(int16_t index)> unload_ubc_davo2z;
  std::function<void(int16_t index, const UBC3DPanelState& panel)> unload_ubc_dcip3d;
  // Writes the inversion definition file at the path from the window's values as the
  // press read them.
  std::function<void(const std::string& path, const DefinitionWindowValues& pressed)>
      save_inversion_parameters;
  // Splits a padding list into its parts; true when every part is a positive number (the
  // press then keeps the list as its setting). A bad part is reported by the helper
  // itself and does not stop the press.
  std::function<bool(std::string_view text, int32_t& count, std::vector<std::string>& parts)>
      decode_padding;
  // The date and time the files' headers show ("created on ..."): the system clock's.
  std::function<double()> now;
};

struct OutputWriterHooks {
  // Shows the UBC 3-D mesh editor modally; the output window's form installs it. The
  // editor leaves dialog_cancelled at 0 when the user pressed Continue.
  std::function<void()> show_mesh_editor;
};

OutputWriterHooks& output_writer_hooks();
void reset_output_writer_hooks();

}  // namespace orvex::output
