// The lateral weighting files of a UBC DAVO2Z line ("<base>_w_res.dat" and
// "<base>_w_chg.dat"): the cell weights of the three smoothing blocks, the lateral
// block weighted down from the ground surface of each mesh column.
#pragma once

#include "export/inversion_mesh_boxes.h"
#include "export/twod/ubc2d/davo2z_line.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::output {

// The entries of one block row as the file lines hold them: a line is written as soon
// as it is longer than 72 characters, and at the row's end.
std::vector<std::string> weighting_row_lines(const std::vector<std::string>& entries);

// The lateral block's entry for cell row k (from 1 at the top) of a column whose top
// `above` cells lie above the ground: " 0.0" above the ground, then the weights in
// order, then " 1.0".
std::string lateral_weight_entry(int32_t k, int32_t above, const std::vector<double>& weights);

// Writes the file of each kind that has weights (the press's lists; none when
// "Create lateral weighting files" is off) and notes it in line.weighting. The ground
// of each column comes from the mesh's topography index when the line has electrodes;
// without electrodes every cell counts as ground.
void write_davo2z_weighting_files(Davo2zLine& line, const InversionMeshBoxes& boxes,
                                  bool has_electrodes);

}  // namespace orvex::output
