#include "dbmaint/dbmaint_layer_reset.h"

#include "dbmaint/locations/location_state.h"
#include "dbmaint/locations/station_list.h"
#include "dbmaint/row_copy/reading_copy_state.h"
#include "dbmaint/topography/topo_grid_list.h"
#include "dbmaint/upgrade/upgrade_state.h"

namespace orvex {

// The database upkeep's state: topography grids, locations, stations, row copies and
// the structure upgrade.
void reset_dbmaint_layer() {
  dbmaint::reset_topo_grid_list();
  dbmaint::reset_location_state();
  dbmaint::reset_station_list();
  dbmaint::reset_reading_copy_state();
  dbmaint::reset_upgrade_state();
}

}  // namespace orvex
