// Raster images: listed for their name and filter; neither the header reader nor the
// conversion reads them.
#include "gridio/formats/grid_driver.h"

namespace qel::gridio {

const GridDriver raster_driver{
    .format = {GRID_FORMAT_RASTER, "Raster", "*.bmp;*.jpg;*.tif"},
};

}  // namespace qel::gridio
