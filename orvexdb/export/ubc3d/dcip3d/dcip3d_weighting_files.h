// The lateral weighting files of the UBC 3-D inversions, "w_res.dat" and "w_chg.dat":
// every cell and face weight of the mesh, with the listed weights on the x and y faces
// of the top cell layers.
#pragma once

#include "export/inversion_mesh_boxes.h"

#include <filesystem>

namespace orvex::output {

// Writes each file that is due ("Default" weighting and a weight list of the press's
// boxes), records it in
// weighting_file_written and weighting_file_path (both reset first) and reads the cell
// counts of mesh_axes. Throws OutputError when a file cannot be written.
void setup_dcip3d_weighting_matrices(const std::filesystem::path& folder,
                                     const InversionMeshBoxes& boxes);

}  // namespace orvex::output
