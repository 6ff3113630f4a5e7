// Moving or rescaling a Geosoft grid by rewriting its origin and cell spacings in place.
#pragma once

#include <cstdint>
#include <string>

namespace qel::render {

// Writes the x and y spacing and origin at bytes 21-52 of the grid's header; nothing
// else of the file is touched. 0, or -1 for a blank name, a missing file or one shorter
// than a grid header (such a file is left as it was), or a failed write.
int32_t grid_modify(const std::string& file, double x0, double dx, double y0, double dy);

}  // namespace qel::render
