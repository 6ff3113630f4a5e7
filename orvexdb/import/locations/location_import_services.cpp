#include "import/locations/location_import_services.h"

#include "db/readings/current_reading_dataset.h"
#include "dbmaint/locations/location_state.h"
#include "import/window/import_window_services.h"

namespace orvex::import {

LocationImportServices& location_import_services() {
  static LocationImportServices services;
  return services;
}

void reset_location_import_services() { location_import_services() = LocationImportServices{}; }

int32_t show_location_import_dialog() {
  db::close_current_reading_dataset();
  dbmaint::location_state().stored_location_count = 0;
  installed(location_import_services().show_dialog, "The station-location dialog")();
  return dbmaint::location_state().stored_location_count;
}

}  // namespace orvex::import
