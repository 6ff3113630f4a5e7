#include "export/res3d/res3d_export_state.h"

#include "dbmaint/locations/location_state.h"

namespace orvex::output {

namespace {
Res3dExportState g_res3d_state;
}

Res3dExportState& res3d_export_state() { return g_res3d_state; }

void reset_res3d_export_state() { g_res3d_state = Res3dExportState{}; }

bool res3d_drillholes_loaded() { return dbmaint::location_state().drillholes.HolesInUse != 0; }

void set_res3d_drillholes_loaded(bool loaded) {
  dbmaint::location_state().drillholes.HolesInUse = loaded ? -1 : 0;
}

}  // namespace orvex::output
