// The inversion mesh boxes the "Output Data" press's checks decode, which the window keeps
// and each press copies into its request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::output {

// The mesh and weighting boxes of the inversion options as the press's checks decoded
// them: "Number of cells per dipole", the depth mesh, the padding lists and the lateral
// weights.
struct InversionMeshBoxes {
  int32_t cells_per_dipole = -99999;
  float depth_mesh_divisor = 0;
  int32_t depth_mesh_layers = 0;
  float depth_mesh_multiplier = 0;
  int32_t depth_padding_count = 0;
  std::vector<std::string> depth_padding;
  int32_t lateral_padding_count = 0;
  std::vector<std::string> lateral_padding;
  int32_t res_weight_count = 0;
  std::vector<std::string> res_weights;
  int32_t chg_weight_count = 0;
  std::vector<std::string> chg_weights;
};

}  // namespace orvex::output
