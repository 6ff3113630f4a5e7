#include "export/output_writer_hooks.h"

#include "export/ubc3d/dcip3d_export.h"

namespace orvex::output {

namespace {

// The writers this build has, kept by every reset.
OutputWriterHooks default_hooks() {
  OutputWriterHooks hooks;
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
