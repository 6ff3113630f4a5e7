// The UBC 3-D tensor mesh file: cell counts, origin (west, south, top) and the cell
// widths of X, Y and Z. The writer gives the fixed columns the inversion programs
// expect; the reader also takes free layouts, "n*w" repeats and "!" comments.
#pragma once

#include "export/ubc3d/mesh/mesh_axis.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace orvex::output {

using MeshAxes = std::array<MeshAxisDefinition, 3>;

// The largest cell count of one axis, and of the whole mesh, that a mesh file may give.
inline constexpr int64_t max_mesh_axis_cells = 100000;
inline constexpr int64_t max_mesh_cells = 200000000;

// Writes the widths and the first node of each axis. Throws OutputError on failure;
// the earlier file of that name then stays.
void write_ubc_mesh_file(const std::filesystem::path& path, const MeshAxes& axes);

// The result of reading a mesh file: `message` is empty when the file was read whole.
struct UbcMeshRead {
  MeshAxes axes;  // counts, widths and node positions (Z descending from the top)
  std::string message;
  bool ok() const { return message.empty(); }
};

// Reads the file into fresh axes (cell widths and node positions only). A defective
// file gives the message to show and axes that must not be used. Throws OutputError
// when the file cannot be opened.
UbcMeshRead read_ubc_mesh_file(const std::filesystem::path& path);

}  // namespace orvex::output
