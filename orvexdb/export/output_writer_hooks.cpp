#include "export/output_writer_hooks.h"

#include "export/twod/davo2z_window_members.h"
#include "export/twod/ubc2d_mesh.h"
#include "export/ubc3d/inversion_definition_file.h"
#include "export/ubc3d/ubc3d_definitions_unload.h"
#include "export/window/output_window.h"

namespace orvex::output {

namespace {

// The helpers this build has, kept by every reset.
OutputWriterHooks default_hooks() {
  OutputWriterHooks hooks;
  hooks.unload_ubc_davo2z = unload_ubc_davo2z;
  hooks.load_ubc_davo2z = [](int16_t index) {
    if (OutputWindow* window = open_output_window()) load_ubc_davo2z(index, *window);
  };
  hooks.decode_padding = decode_padding;
  hooks.save_inversion_parameters = save_inversion_parameters_of_open_window;
  hooks.unload_ubc_dcip3d = [](int16_t index) {
    if (const OutputWindow* window = open_output_window())
      unload_ubc_dcip3d(index, window->ubc3d_panel.state);
  };
  return hooks;
}

}  // namespace

OutputWriterHooks& output_writer_hooks() {
  static OutputWriterHooks hooks = default_hooks();
  return hooks;
}

void reset_output_writer_hooks() { output_writer_hooks() = default_hooks(); }

}  // namespace orvex::output
