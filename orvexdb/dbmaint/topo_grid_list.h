// The topography grids of the open survey database: how many the file stores and how
// many are loaded into memory. Opening the grid table sets both counts.
#pragma once

#include <cstdint>

namespace orvex::dbmaint {

struct TopoGridList {
  int32_t stored_count = 0;  // rows of [Topography Grids]
  int32_t loaded_count = 0;  // grids loaded for the open file
};

TopoGridList& topo_grid_list();
void reset_topo_grid_list();

}  // namespace orvex::dbmaint
