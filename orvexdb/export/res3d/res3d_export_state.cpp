#include "export/res3d/res3d_export_state.h"

#include "dbmaint/locations/location_state.h"

namespace orvex::output {

bool res3d_drillholes_loaded() { return dbmaint::location_state().drillholes.HolesInUse != 0; }

void set_res3d_drillholes_loaded(bool loaded) {
  dbmaint::location_state().drillholes.HolesInUse = loaded ? -1 : 0;
}

}  // namespace orvex::output
