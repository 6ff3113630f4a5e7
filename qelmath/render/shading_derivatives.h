// Shading-derivative files: per grid row, east and north slopes through a fixed
// shading curve as 16-bit codes 1..255 (0 where no slope exists), north row first.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/grid_header.h"

namespace qel::render {

// The shading curve: code of a normalised slope step k = 0..4095.
const std::array<int16_t, 4096>& slope_shade_table();

// Code of a slope already divided by the grid's slope scale.
int16_t shade_code(double normalised_slope);

// Writes the derivative file of a grid work file; 0, or -1 with no output left behind.
int32_t grddrv(const std::string& infile, const Ihdr& ih, const Dhdr& dh,
               const std::string& outfile);

}  // namespace qel::render
