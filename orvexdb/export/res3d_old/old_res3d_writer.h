// The stages of the older Res3dinv writer after its own reading selection: the vector
// pairs by labels, the mesh nodes, the header and mesh, the locations table and point
// electrodes, and the data lines. Each throws on a failure, for the writer's one error
// report ("An error occurred while exporting the data: ").
#pragma once

#include "export/output_file.h"
#include "export/res3d/res3d_electrode_nodes.h"
#include "export/res3d_old/old_res3d_reading_table.h"

#include <cstdint>

namespace orvex::output {

// Pairs the used readings of the run's table in file order into its vector pairs (slot numbers):
// same transmitter points in either order and a shared receiver point, compared by line label and
// station on lines of one direction and by line number and station exchanged on crossing lines.
// Returns the pair count.
int32_t pair_old_res3d_vector_readings(OldRes3dRun& run);

// The mesh nodes of the used readings as loaded, refined unless the mesh is trapezoidal.
void build_old_res3d_mesh_nodes(OldRes3dRun& run);

// The electrodes of a slot as the older writer writes them: the map columns (with the
// loaded elevations) for "Map coordinates" with the trapezoidal mesh or point electrodes,
// else the loaded positions. carry_output_transform takes map-column positions through
// the output transform when it is active; loaded positions carry it already.
bool old_res3d_uses_map_columns(const OutputOptions& o);
ElectrodePoints old_res3d_positions(const OldRes3dReading& r, const OutputOptions& o);
void carry_output_transform(const Res3dRun& run, ElectrodePoint& p);

// After the title: the grid sizes and mesh (with "Local Grid" the triangulation rebuilt
// in local coordinates first), the measurement lines, the locations table, the point
// electrodes and the number of data.
void write_old_res3d_header_and_mesh(OutputFile& out, OldRes3dRun& run, int32_t data_count);

// The trapezoidal mesh's electrode locations, line by line in the line orientation.
void write_old_res3d_trapezoid_locations(OutputFile& out, OldRes3dRun& run);

// The IP and error declarations and a line per vector pair or used reading; ordinary
// readings keep the value written as their apparent resistivity in the table.
void write_old_res3d_data(OutputFile& out, OldRes3dRun& run);

}  // namespace orvex::output
