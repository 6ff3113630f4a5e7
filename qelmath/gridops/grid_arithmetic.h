// Cell-by-cell arithmetic of two working grids of one geometry into a third.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qel {

// Operation codes: 1 difference, 2 product kept where |g1*g2| < constant, 3 quotient kept
// where |g2| > 0 and |g2| > constant, 10 the first grid, 11 the second, 12 and above
// nothing (all dummy), every other code the sum. Where the result is not a product or a
// quotient, a constant above -1.0E30 is added. Cells without a result are -1.0E32.
float combine_cells(int32_t op, double constant, float g1, float g2);

// Writes `out_name` ("outfile.grd" when shorter than 2 characters) from two 4-byte real
// grids whose headers pass the check and agree (row order, size, element type, origin
// within 0.01, cell sizes within 1.0E-5). An existing output is removed first, so a
// pair that fails leaves no grid under that name; an output that is one of the inputs
// is refused. True when the output was written.
bool combine_grids(int32_t op, double constant, const std::filesystem::path& grid1,
                   const std::filesystem::path& grid2, const std::string& out_name);

}  // namespace qel
