// The "Database" menu's bulk deletions: the imported station locations, those without a
// map position, the topography grids, and the inversion results with their locations
// tables. Each asks first, writes its audit row and shows the data again.
#pragma once

#include "mainwin/import_menu/import_menu_services.h"

#include <array>
#include <cstdint>

namespace orvex::mainwin {

// The captions, by entry.
extern const std::array<const char*, 4> kDeletionItems;

// Whether "Delete Topo Grids" is offered: the grid table is open and holds a grid.
bool topo_grid_deletion_offered();

// The click of entry 0 to 3; nothing while the main window is busy.
void menu_database_delete(int32_t Index,
                          const ImportMenuServices& services = program_import_menu_services());

}  // namespace orvex::mainwin
