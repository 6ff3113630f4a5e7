// The topography files of the UBC 3-D inversions: the ground surface over the mesh
// columns ("topo.dat", or the file-name part of the user's topography file) and the
// depth index of each column ("topo.idx").
#pragma once

#include "export/output_options.h"
#include "export/selection/output_selection_state.h"
#include "geometry/transforms/point_transform.h"

#include <cstdint>
#include <filesystem>

namespace orvex::output {

// True when the export writes topography: electrode elevations in use over more than
// one elevation level.
bool dcip3d_topography_due(const OutputSelectionState& selection, const OutputOptions& o);

// Writes both files into the output folder when due. Without a station triangulation
// the topography file lists the electrode elevation points and the index file stays
// empty; with one it gives the surface at every mesh column (looked up through the
// inverse of the output transform when that is active) and the first Z node at or
// below it. A user topography file that is the target itself is left as it is. Throws
// when a surface lies below the mesh or a file cannot be written; the triangulation is
// left in map coordinates either way.
void write_dcip3d_topography_files(const std::filesystem::path& folder,
                                   const OutputSelectionState& selection,
                                   int16_t use_output_transform,
                                   const geometry::PointTransform& output_transform,
                                   const OutputOptions& o);

}  // namespace orvex::output
