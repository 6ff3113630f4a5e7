// The helpers of other export areas and of the output window's form that the "Output
// Data" press and the writers call, one slot each. The writers themselves are called
// by their records (output_writer.h). The export's own helpers stand here as defaults,
// kept by the program's reset, so tests can put recording doubles in; a slot into the
// form is filled by the form while it is open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

struct OutputWriterHooks {
  // Reads the UBC controls of the window into their definitions; 0 means all parts.
  std::function<void(int16_t index)> unload_ubc_davo2z;
  std::function<void(int16_t index)> unload_ubc_dcip3d;
  // Shows the stored UBC 2-D version in the open window's list after a definition file
  // was read (the argument is the menu entry read); empty does nothing.
  std::function<void(int16_t index)> load_ubc_davo2z;
  // Shows the UBC 3-D mesh editor modally; the output window's form installs it. The
  // editor leaves dialog_cancelled at 0 when the user pressed Continue.
  std::function<void()> show_mesh_editor;
  // Writes the inversion definition file at the path from the open output window.
  std::function<void(const std::string& path)> save_inversion_parameters;
  // Splits a padding list into its parts and stores it under the setting name when
  // every part is a positive number; a bad part is reported by the helper itself and
  // does not stop the press.
  std::function<void(std::string_view text, int32_t& count, std::vector<std::string>& parts,
                     std::string_view setting)>
      decode_padding;
};

OutputWriterHooks& output_writer_hooks();
void reset_output_writer_hooks();

}  // namespace orvex::output
