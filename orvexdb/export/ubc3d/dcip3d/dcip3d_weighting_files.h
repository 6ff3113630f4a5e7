// The lateral weighting files of the UBC 3-D inversions, "w_res.dat" and "w_chg.dat":
// every cell and face weight of the mesh, with the listed weights on the x and y faces
// of the top cell layers.
#pragma once

#include <filesystem>

namespace orvex::output {

// Writes each file that is due ("Default" weighting and a weight list), records it in
// weighting_file_written and weighting_file_path (both reset first) and reads the
// cell counts of mesh_axes. Throws OutputError when a file cannot be written.
void setup_dcip3d_weighting_matrices(const std::filesystem::path& folder);

}  // namespace orvex::output
