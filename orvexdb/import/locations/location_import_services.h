// Showing the station-location dialog from the main window: the window layer installs
// the modal form; the opener ends the node's working copy first, since the import writes
// station rows, and reads afterwards how many rows the dialog's imports stored.
#pragma once

#include <cstdint>
#include <functional>

namespace orvex::import {

struct LocationImportServices {
  // Shows Form_import_xyz modally; without one the opener throws.
  std::function<void()> show_dialog;
};

LocationImportServices& location_import_services();
void reset_location_import_services();

// Ends the working copy of the current node, shows the dialog and returns
// stored_location_count: the station rows its imports updated and added.
int32_t show_location_import_dialog();

}  // namespace orvex::import
