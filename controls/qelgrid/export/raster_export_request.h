// What the Save Grid command hands the raster export, which writes the rendered picture
// (not the grid values) registered to the grid's map coordinates.
#pragma once

#include "qelgrid/export/output_grid.h"
#include "qelgrid/projections/projection_dialog_state.h"

#include <cstdint>
#include <string>

namespace qelgrid::gridexport {

struct RasterExportRequest {
  std::string bitmap_path;  // the rendered bitmap
  std::string output_path;  // the name chosen, with its extension
  int32_t format_code = 0;
  OutputGrid* grid = nullptr;  // the geometry; the export may square its cells
  bool square_cells = false;   // the command always passes no
  int32_t epsg_code = 0;
  // The MapInfo coordinate system and transparency the raster table carries.
  projections::MapInfoRegistration mapinfo;
};

// The raster export's entry point: 0 when the raster was written, -1 when not (it has
// shown its own message).
using RasterExport = int32_t (*)(RasterExportRequest& request);

}  // namespace qelgrid::gridexport
