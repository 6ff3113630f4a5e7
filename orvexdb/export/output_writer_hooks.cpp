#include "export/output_writer_hooks.h"

#include "export/twod/ubc2d/davo2z_window_members.h"
#include "export/twod/ubc2d/ubc2d_mesh.h"
#include "export/ubc3d/definition/inversion_definition_file.h"
#include "export/ubc3d/definition/ubc3d_definitions_unload.h"
#include "util/dates/day_count.h"

namespace orvex::output {

OutputHelpers::OutputHelpers()
    : unload_ubc_davo2z(output::unload_ubc_davo2z),
      unload_ubc_dcip3d([](int16_t index, const UBC3DPanelState& panel) {
        output::unload_ubc_dcip3d(index, panel);
      }),
      save_inversion_parameters([](const std::string& path, const DefinitionWindowValues& pressed) {
        output::save_inversion_parameters(pressed, path);
      }),
      decode_padding(output::decode_padding),
      now(util::now_date) {}

OutputWriterHooks& output_writer_hooks() {
  static OutputWriterHooks hooks;
  return hooks;
}

void reset_output_writer_hooks() { output_writer_hooks() = {}; }

}  // namespace orvex::output
