// A collected line for the 2-D export tests: records spanning each pair of neighbouring
// electrodes (C1 and C2 on the first, P1 and P2 on the second), with the line's nodes
// and sorted electrode list built from them; and a written file's bytes.
#pragma once

#include "press_options_test_support.h"

#include "export/output_window_state.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/electrode_nodes.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::output::twod_testing {

struct LineElectrode {
  double station = 0, z = 0, map_x = 0, map_y = 0;
};

// The records of the line into `s`, and the line's nodes into `geometry`.
inline void collected_line(OutputSelectionState& s, TwoDLineGeometry& geometry,
                           const std::vector<LineElectrode>& electrodes) {
  s.output_readings.clear();
  for (std::size_t i = 0; i + 1 < electrodes.size(); ++i) {
    const LineElectrode& a = electrodes[i];
    const LineElectrode& b = electrodes[i + 1];
    OutputReadingRecord r;
    r.C1 = r.C2 = a.station;
    r.C1Z = r.C2Z = a.z;
    r.MapC1X = r.MapC2X = a.map_x;
    r.MapC1Y = r.MapC2Y = a.map_y;
    r.P1 = r.P2 = b.station;
    r.P1Z = r.P2Z = b.z;
    r.MapP1X = r.MapP2X = b.map_x;
    r.MapP1Y = r.MapP2Y = b.map_y;
    s.output_readings.push_back(r);
  }
  s.output_reading_count = static_cast<int32_t>(s.output_readings.size());
  build_electrode_nodes(s, geometry, test_options());
  build_sorted_electrode_list(s, 0);
}

// The UBC 2-D mesh values of a new output window, as "Output Data" reads them.
inline void window_mesh_defaults() {
  OutputWindowState& s = output_window_state();
  s.cells_per_dipole = 4;
  s.depth_mesh_divisor = 2;
  s.depth_mesh_layers = 16;
  s.depth_mesh_multiplier = 1;
  s.lateral_padding = {"1", "1", "1", "5", "10"};
  s.lateral_padding_count = 5;
  s.depth_padding = {"1", "1", "1", "1", "1", "1", "1", "1",
                     "2", "2", "2", "2", "4", "4", "8", "16"};
  s.depth_padding_count = 16;
}

inline std::string written_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace orvex::output::twod_testing
