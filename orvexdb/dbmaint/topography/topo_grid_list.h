// The topography grids of the open survey database: how many the file stores, how many
// are loaded into memory, and the loaded grids with the header records the grid look-up
// takes. Opening the grid table sets both counts; a load replaces the grids.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::dbmaint {

// One row of [Topography Grids] as the grid look-up takes it.
struct TopoGrid {
  std::string Name;
  std::array<int32_t, 17> IHDR{};  // slot n at index n - 1
  std::array<double, 22> DHDR{};   // slot n at index n - 1
  int32_t CoordType = 0;           // 0 local survey coordinates, else map coordinates
  int32_t NumXCells = 0;
  int32_t NumYCells = 0;
  double XCell = 0;
  double YCell = 0;
  float ZNull = 0;
  double XOrigin = 0;  // west column of cell centres
  double YOrigin = 0;  // south row of cell centres
  double XMax = 0;
  double YMax = 0;
  // NumYCells rows of NumXCells values, the north row first; cells equal to ZNull are
  // held as -1e32 so that the look-up treats them as dummies.
  std::vector<float> CellValues;
};

struct TopoGridList {
  int32_t stored_count = 0;     // rows of [Topography Grids]
  int32_t loaded_count = 0;     // grids loaded for the open file; 0: load on next need
  std::vector<TopoGrid> grids;  // the loaded grids, in the table's row order
};

TopoGridList& topo_grid_list();
void reset_topo_grid_list();

}  // namespace orvex::dbmaint
