// The main window's "IP Data" and "Location data" imports and its "IP/EM Data" output:
// the dialogs other areas own, with the survey database and the display kept
// consistent around them.
#pragma once

#include "mainwin/import_menu/import_menu_services.h"

namespace orvex::mainwin {

// Removes every reading whose owning node is no longer in [Survey Structure].
void delete_orphan_readings();

// Import Data > Field Data > "IP Data": one chosen file, its format detected, the
// import window shown, then the positions and the display brought up to date.
void menu_import_data(const ImportMenuServices& services = program_import_menu_services());

// Import Data > "Location data": the station-location dialog, then the positions, the
// RIP resistivities and the display.
void menu_import_locations(const ImportMenuServices& services = program_import_menu_services());

// Output Data > "IP/EM Data": the edited working copy stored, the orphans removed and the
// output window shown.
void menu_output_ip();

}  // namespace orvex::mainwin
