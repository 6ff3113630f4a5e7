#include "export/output_writer_hooks.h"

#include "export/exchange/exchange_export.h"
#include "export/twod/twod_export_frame.h"
#include "export/twod/ubc2d_mesh.h"
#include "export/ubc3d/dcip3d_export.h"

namespace orvex::output {

namespace {

// The writers this build has, kept by every reset; the 2-D writers refuse a run until
// their body is in place, the exchange export a format until its writer is in its table.
OutputWriterHooks default_hooks() {
  OutputWriterHooks hooks;
  hooks.output_geosoft = output_geosoft;
  hooks.output_davo2z = output_davo2z;
  hooks.output_res2d = output_res2d;
  hooks.output_ondrel = output_ondrel;
  hooks.decode_padding = decode_padding;
  hooks.output_dcip3d = output_dcip3d;
  return hooks;
}

}  // namespace

OutputWriterHooks& output_writer_hooks() {
  static OutputWriterHooks hooks = default_hooks();
  return hooks;
}

void reset_output_writer_hooks() { output_writer_hooks() = default_hooks(); }

}  // namespace orvex::output
