#include "export/res3d/res3d_export_state.h"

namespace orvex::output {

namespace {
Res3dExportState g_res3d_state;
}

Res3dExportState& res3d_export_state() { return g_res3d_state; }

void reset_res3d_export_state() { g_res3d_state = Res3dExportState{}; }

}  // namespace orvex::output
