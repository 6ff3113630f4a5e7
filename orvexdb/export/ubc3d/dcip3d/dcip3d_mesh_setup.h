// The mesh of a UBC 3-D export: the selection's extents rounded out to the cell sizes,
// the candidate node lists and electrode elevation points, then the mesh itself, read
// from the user's mesh file or shaped in the mesh editor and written to the output
// folder.
#pragma once

#include "export/output_options.h"
#include "export/selection/output_selection_state.h"

#include <cstdint>
#include <filesystem>

namespace orvex::output {

enum class MeshSetupStatus {
  Ready,    // mesh_axes hold the mesh and its file is in the output folder
  Stopped,  // cancelled or refused, with any message shown: the export must stop
};

// Rounds the extents in place, fills mesh_node_lists (and hits) and the output
// elevation list, and sets up mesh_axes: from the mesh file named in the definitions
// when `use_existing_mesh_file` and the file exists, else through the editor. A mesh
// file is read whole before mesh_axes change. Throws on a failure it does not report.
// The roundings come from the options; one the editor gives its fallback is changed in
// them.
MeshSetupStatus setup_dcip3d_mesh(const std::filesystem::path& folder,
                                  OutputSelectionState& selection, OutputOptions& options,
                                  bool use_existing_mesh_file, double& xmin, double& xmax,
                                  double& ymin, double& ymax, float& zmin, float& zmax);

// Shows the editor (output_writer_hooks().show_mesh_editor) and writes its mesh to `folder`
// (the output folder) under the file-name part of the stored mesh name. ierr: 0 done, -1 cancelled,
// no mesh, or a failed write
// ("An error occurred while creating the mesh file: " shown). Without the editor installed it
// throws OutputError.
void output_UBC_mesh(const std::filesystem::path& folder, int32_t& ierr);

}  // namespace orvex::output
