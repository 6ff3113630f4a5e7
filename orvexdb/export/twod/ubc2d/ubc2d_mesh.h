// The UBC DAVO2Z mesh of a line: the padding lists as the output window checks and
// keeps them, the mesh file (".msh") with its drawing ("mesh.dxf"), and the topography
// index of every mesh column.
#pragma once

#include "export/inversion_mesh_boxes.h"
#include "export/output_options.h"
#include "export/twod/twod_export_state.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// Splits the padding text at "," into count and parts. Each part must be a positive
// number, else the first bad one is named in a message; true for a list that passes,
// which the press keeps as the setting. An empty text gives count 0 and false.
bool decode_padding(std::string_view text, int32_t& count, std::vector<std::string>& parts);

// The mesh's horizontal lines and cell boundaries (mesh_x) from the station nodes, the
// dipole length d and the lateral padding (in dipole lengths, innermost first); the
// smallest station spacing comes back in smallest_spacing.
struct MeshAxisLines {
  std::vector<std::string> lines;
  std::vector<float> nodes{0.0f};  // entries 1 to count
  float smallest_spacing = 0;
};
MeshAxisLines mesh_x_axis(const std::vector<double>& stations, float d, int32_t cells_per_dipole,
                          const std::vector<int32_t>& padding);

// The vertical lines and cell boundaries (mesh_z, 0 and below) with the core depth.
struct MeshDepthLines {
  std::vector<std::string> lines;
  std::vector<float> nodes{0.0f};  // entries 1 to count
  float core_depth = 0;
};
MeshDepthLines mesh_z_axis(float cell_height, float low, float high, int32_t core_cells,
                           float factor, const std::vector<double>& padding);

// Builds and writes the mesh of the collected line at path_base + ".msh" and its
// drawing beside it, from the press's mesh boxes, leaving the node arrays in the line's
// geometry. A failure is shown as "An error occurred while writing the mesh file: " and
// its description and returns false; the writer goes on with the line's other files.
bool output_UBC2D_mesh(TwoDLineGeometry& geometry, float min_dipole, const OutputOptions& o,
                       const InversionMeshBoxes& boxes, const std::filesystem::path& path_base,
                       int32_t& mesh_x_count, int32_t& mesh_z_count, float& core_depth);

// The number of cells at the top of each mesh column (entries 1 to mesh_x_count - 1)
// that lie above the line's topography: the z node nearest the column's mean ground.
void mktopo(const OutputSelectionState& records, const TwoDLineGeometry& geometry,
            int32_t mesh_x_count, int32_t mesh_z_count, std::vector<int32_t>& topo_index);

}  // namespace orvex::output
