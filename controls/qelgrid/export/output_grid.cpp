#include "qelgrid/export/output_grid.h"

namespace qelgrid::gridexport {

OutputGrid output_grid_from_header(const viewer::GridIntegerHeader& ihdr,
                                   const viewer::GridRealHeader& dhdr) {
  OutputGrid g;
  g.xmin = dhdr[0];
  g.xmax = dhdr[1];
  g.ymin = dhdr[2];
  g.ymax = dhdr[3];
  g.dx = dhdr[4];
  g.dy = dhdr[5];
  g.znull = static_cast<float>(dhdr[6]);
  g.zmin = static_cast<float>(dhdr[9]);
  g.zmax = static_cast<float>(dhdr[10]);
  g.zmean = static_cast<float>(dhdr[11]);
  g.zstd = static_cast<float>(dhdr[12]);
  g.nx = ihdr[7];
  g.ny = ihdr[8];
  return g;
}

}  // namespace qelgrid::gridexport
