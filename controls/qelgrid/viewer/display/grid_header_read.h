// Reading a grid file's header records through the numerical library's header reader.
#pragma once

#include "qelgrid/viewer/display/read_increment.h"

#include <cstdint>
#include <string>

namespace qelgrid::viewer {

// Fills ihdr and dhdr from the file's header (GRDRDH) and returns its status: 0, or
// negative on failure. -1 when the numerical library is not loaded.
int32_t read_grid_header(const std::string& path, GridIntegerHeader& ihdr, GridRealHeader& dhdr);

}  // namespace qelgrid::viewer
