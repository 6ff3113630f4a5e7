// Contour file masks: a contour file copied with the points a polygon or a grid rejects
// removed, each contour split at the removed points.
#pragma once

#include <cstdint>
#include <string>

#include "common/grid_header.h"
#include "render/masks/polygon_mask.h"

namespace qel::render {

// Mode 1 removes the points outside the polygon, mode 2 those inside; other modes remove
// none. 0, or -1 for blank or missing names, an output naming the input, or a contour
// file whose records are not framed as their lengths say (the output is removed then).
int32_t contour_mask_polygon(const std::string& infile, const std::string& outfile, int32_t mode,
                             const MaskPolygon& polygon);

// Removes the points where the grid's value meets the operation of the grid masks
// (0 no value, 1 a value, 2 no value or below DHDR(14), 3 no value or above DHDR(15)).
// The grid is held whole in memory; a grid stored north row first is turned round so
// the points are sampled at their own place. -1 as above, also for a missing grid, a
// grid whose own header does not hold the records' 4-byte cells, an output naming the
// grid, or a grid too large to hold; otherwise the status of the last sampling (0 when
// no contour was sampled).
int32_t contour_mask_grid(int32_t op, const std::string& infile, const std::string& outfile,
                          const std::string& gridfile, const Ihdr& ih, const Dhdr& dh);

}  // namespace qel::render
