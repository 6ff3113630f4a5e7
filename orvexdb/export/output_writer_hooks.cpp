#include "export/output_writer_hooks.h"

#include "export/twod/davo2z_window_members.h"
#include "export/res3d/res3d_export.h"
#include "export/res3d_old/old_res3d_export.h"

#include "export/exchange/exchange_export.h"
#include "export/twod/twod_export_frame.h"
#include "export/twod/ubc2d_mesh.h"
#include "export/ubc3d/dcip3d_export.h"
#include "export/ubc3d/dcip3d_old_export.h"
#include "export/ubc3d/inversion_definition_file.h"
#include "export/ubc3d/ubc3d_definitions_unload.h"
#include "export/window/output_window.h"

namespace orvex::output {

namespace {

// The writers this build has, kept by every reset; the 2-D writers refuse a run until
// their body is in place, the exchange export a format until its writer is in its table.
OutputWriterHooks default_hooks() {
  OutputWriterHooks hooks;
  hooks.output_geosoft = output_geosoft;
  hooks.output_davo2z = output_davo2z;
  hooks.unload_ubc_davo2z = unload_ubc_davo2z;
  hooks.load_ubc_davo2z = [](int16_t index) {
    if (OutputWindow* window = open_output_window()) load_ubc_davo2z(index, *window);
  };
  hooks.output_res2d = output_res2d;
  hooks.output_ondrel = output_ondrel;
  hooks.decode_padding = decode_padding;
  hooks.output_dcip3d = output_dcip3d;
  hooks.output_dcip3d_old = output_dcip3d_old;
  hooks.output_res3dinv = output_res3dinv;
  hooks.output_res3dinv_old = output_res3dinv_old;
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
