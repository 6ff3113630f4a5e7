// The largest mesh an inversion export sets up: the extent of what was selected, cut into
// cells of the rounding, can hold more cells than any computer's memory (a remote electrode
// 10,000 km off), and a mesh is refused before anything is made for it.
#pragma once

#include <string>

namespace orvex::output {

// The refusal of a mesh of nx by ny by nz cells whose cells, at one 8-byte value each
// (the least a model of the mesh holds), do not fit in the computer's physical memory;
// empty when they fit.
std::string mesh_size_refusal(double nx, double ny, double nz);

}  // namespace orvex::output
