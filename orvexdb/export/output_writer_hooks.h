// The writers and helpers of other export areas that the "Output Data" press calls, one
// slot each. A slot left empty is a writer this build does not have yet: its format
// record reports that instead of writing (output_format_records.cpp). When a writer
// lands, its area puts its function into the slot's default here, so the program's
// reset keeps it; tests put recording doubles in.
#pragma once

#include "export/output_writer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// A writer's run; the per-line writers read the line entry of the request.
using OutputWriterHook = std::function<OutputStatus(const OutputRequest& request)>;

struct OutputWriterHooks {
  OutputWriterHook output_geosoft;  // the exchange formats
  OutputWriterHook output_davo2z;   // UBC IP2D
  OutputWriterHook output_res2d;
  OutputWriterHook output_ondrel;  // R2 and ResistivityImager2D
  OutputWriterHook output_dcip3d, output_dcip3d_old;
  OutputWriterHook output_res3dinv, output_res3dinv_old;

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
