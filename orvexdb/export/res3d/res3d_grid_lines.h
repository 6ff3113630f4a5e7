// The grid lines of one axis of a Res3dinv mesh: the node values with their padding
// lines, and the block of fixed-width fields the data files list them in. The older
// Res3dinv writer lists its axes with the same block.
#pragma once

#include "export/output_file.h"

#include <cstdint>
#include <vector>

namespace orvex::output {

// The nodes with, when padding > 0, `count` padding lines `padding` apart before the
// first node and after the last (count below 0 counts as 0).
std::vector<double> padded_axis(const std::vector<double>& nodes, float padding, int32_t count);

// Writes the axis as fields of 12 in "0.0" without separators; the line is written once
// it passes 120 characters after a node value, and the rest (even nothing) at the end.
// Throws OutputError naming a value whose text would fill its field or more, since it
// would run into the value before it.
void write_grid_line_block(OutputFile& out, const std::vector<double>& nodes, float padding,
                           int32_t count);

}  // namespace orvex::output
