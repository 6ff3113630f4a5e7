#include "export/twod/ubc2d/davo2z_window_members.h"

#include "export/window/output_window.h"

namespace orvex::output {

void load_ubc_davo2z(int16_t, OutputWindow& window) {
  ListControl& versions = window.controls.ubc2d_version;
  const int32_t stored = window.edited_options().ubc2d_version;
  window.select(versions,
                stored >= 0 && stored < static_cast<int32_t>(versions.items.size()) ? stored : 1);
}

void unload_ubc_davo2z(int16_t) {}

}  // namespace orvex::output
