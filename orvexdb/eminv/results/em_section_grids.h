// The section grids of a line's layered models: nearest-neighbour grids filled here,
// minimum-curvature grids made by the numerical library from a work file of points,
// each cut by the polygon of the ground and the depth limit, and a section grid file
// (".sct") for each grid on the station axis.
#pragma once

#include "eminv/results/em_line_results.h"

namespace orvex::eminv {

class EmOutputProgress;

// Writes the grids the program-wide output definitions ask for. True when every one was
// written; false after a message naming the grid that failed. Errors of its own files
// are thrown.
bool make_em_section_grids(const EmLineResults& results, EmOutputProgress* progress);

}  // namespace orvex::eminv
