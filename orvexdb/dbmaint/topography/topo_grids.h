// Elevations from the topography grids of the open survey database: loading the grids
// into memory, the elevation at a point given in local survey coordinates, in map
// coordinates or both, and the station elevations taken from the grids.
#pragma once

#include "dbmaint/topography/topo_grid_list.h"

namespace orvex::dbmaint {

// Rebuilds the loaded grid list from the [Topography Grids] recordset and sets the
// loaded count. A row that cannot be read (a Null, a CellValues blob shorter than its
// cell counts) shows "An error occurred while loading the topo grids from the
// database: " and ends the load; the grids read before it stay loaded.
void load_topo_grids();

// The grid's value at (x, y) in the grid's own coordinates, -1e32 where the grid has
// none (outside it by more than half a cell, or at dummy cells).
float topo_grid_value(const TopoGrid& grid, double x, double y);

// The ground elevation at the point, -1e32 when no grid gives one. An unset coordinate
// is -1e32 (anything not above -1e30). The grids are tried in list order: the first
// that holds the point in its own coordinate system decides; a value found only by
// converting the point through the survey transform stands unless a later grid gives
// one. Loads the grids first when they are not loaded. A failure shows "An error
// occurred while generating the topo grid values: " and leaves what was found so far.
void get_topo_elevation(double local_x, double local_y, double map_x, double map_y,
                        float& elevation);

// Sets Elevation of every row of the [Stations Table] recordset that a grid holds
// directly (map grids at the station's map position, local grids at its local one) to
// the first such grid's value, the priority get_topo_elevation uses. Stations no grid
// holds keep their Elevation. A failure ends it without a message.
void set_station_elevations_from_topo();

}  // namespace orvex::dbmaint
