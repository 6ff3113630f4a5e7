// Any file as the UBC 3-D mesh file of an export with "Use existing mesh" checked: the
// mesh set-up of the export rounds the extents of one reading, copies the file beside
// the output and reads it into the export's mesh, rebuilding the axes from their
// definitions when the file gives an axis no cells.
#include "reader_fuzz.h"

#include "export/output_file.h"
#include "export/output_options.h"
#include "export/output_window_state.h"
#include "export/selection/output_selection_state.h"
#include "export/ubc3d/dcip3d/dcip3d_mesh_setup.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace o = orvex::output;
  orvex::fuzz::start_input();
  o::reset_output_window_state();
  const std::filesystem::path out = orvex::fuzz::work_folder() / "out";
  std::filesystem::create_directories(out);
  o::output_window_state().ubc3d_definitions.ubc_files[3] =
      orvex::fuzz::write_input("user.mesh", data, size);
  o::OutputOptions options;
  options.use_elevations = 1;
  options.x_rounding = options.y_rounding = 10;
  options.elevation_rounding = 5;
  o::OutputSelectionState selection;
  double xmin = 23.5, xmax = 76.2, ymin = 30, ymax = 40;
  float zmin = 92, zmax = 103;
  try {
    o::setup_dcip3d_mesh(out.string() + "/", selection, options, true, xmin, xmax, ymin, ymax, zmin,
                         zmax);
  } catch (const o::OutputError&) {
    // A file the set-up cannot copy beside the output: the export reports it.
  }
  o::reset_output_window_state();
  return 0;
}
