// The batch file that runs the UBC DCIP3D programs in turn, and the control file of
// each program: "dcinv3d.inp" or "dcaim3d.inp", "ipsen3d.inp" and "ipinv3d.inp".
#pragma once

#include "export/output_options.h"

#include <filesystem>
#include <string>

namespace orvex::output {

// What the control files need besides the definitions, the options and the mesh.
struct Dcip3dControlInputs {
  std::filesystem::path folder;   // the output folder, where the files go
  std::string directory_name;     // the output window's "Directory Name"
  bool resistivity_only = false;  // "Output Data" on "Resistivity Only": no IP files
  // The topography files will be written (electrode elevations over more than one
  // level, elevations in use).
  bool topography_written = false;
  // The topography comes from a station triangulation, so "topo.idx" holds the depth
  // index of every mesh column.
  bool topography_indexed = false;
  OutputOptions options;    // the run's
  int32_t survey_type = 0;  // the press's array type (its selection condition's)
};

// Writes the files into the output folder, naming the observation files as the
// observation writer writes them. The depth range of the selection decides whether the
// resistivity run reads the depth index. Throws OutputError when a file cannot be
// written.
void setup_dcip3d_batch_files(float depthMin, float depthMax, const Dcip3dControlInputs& inputs);

// True when the depth range holds electrodes at several depths that the files place by
// depth: Downhole Pole-Pole data, or sub-surface electrode depths in use.
bool dcip3d_depth_mode(float depthMin, float depthMax, int32_t survey_type, const OutputOptions& o);

// True when the stored topography name is a file of the user's (neither empty nor
// "NULL").
bool user_topography_file(const std::string& stored);

}  // namespace orvex::output
