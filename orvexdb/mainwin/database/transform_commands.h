// The "Database" menu's six entries on the survey's local-to-map transform and the local
// coordinates: calculate or define the transform, shift local coordinates, station
// lookup from the transform, local positions of the remote electrodes, and plot points.
// Each writes its audit row, recomputes the plot points, draws the window again and
// ends with its message.
#pragma once

#include "mainwin/import_menu/import_menu_services.h"

#include <array>
#include <cstdint>

namespace orvex::mainwin {

extern const std::array<const char*, 6> kTransformItems;

// The click of entry 0 to 5; nothing while the main window is busy.
void menu_define_transform(int16_t Index,
                           const ImportMenuServices& services = program_import_menu_services());

}  // namespace orvex::mainwin
