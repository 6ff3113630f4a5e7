#include "dbmaint/topography/topo_grid_list.h"

namespace orvex::dbmaint {

TopoGridList& topo_grid_list() {
  static TopoGridList list;
  return list;
}

void reset_topo_grid_list() { topo_grid_list() = TopoGridList{}; }

}  // namespace orvex::dbmaint
