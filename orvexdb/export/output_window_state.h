// The program-wide values that the output window fills: the options it is editing (its
// own; a press hands the writers a copy in its request), and the values of the UBC 3-D
// mesh and definitions, the area clip, the counts the load found and the 2-D writers'
// boxes, which the selection and the writers read.
#pragma once

#include "db/survey_database.h"
#include "export/inversion_mesh_boxes.h"
#include "export/output_options.h"
#include "export/ubc3d/mesh/mesh_axis.h"
#include "export/ubc3d/definition/ubc3d_definitions.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::output {

class OutputWindow;

// The mesh boxes (InversionMeshBoxes) are the window's own values, set by the "Output
// Data" press's checks; each press hands its writers a copy.
struct OutputWindowState : InversionMeshBoxes {
  UBC3DInversionDefinitions ubc3d_definitions;
  // The X, Y and Z axes (MeshAxisIndex) of the UBC 3-D mesh being prepared.
  std::array<MeshAxisDefinition, 3> mesh_axes;
  // The candidate node positions of the mesh axes (MeshAxisIndex; each sorted, Z
  // ascending) from which the mesh editor sets up its cores, and the node spacings
  // that give a core's default cell size (0 or less: not set).
  std::array<std::vector<double>, 3> mesh_node_lists;
  // How often each candidate node was met (parallel to mesh_node_lists).
  std::array<std::vector<int32_t>, 3> mesh_node_hits;
  // The X, Y and elevation roundings (MeshAxisIndex) of the mesh being prepared, from
  // the run's options: the mesh editor's core resets start from them, and a rounding not
  // above 0 takes the editor's fallback, which the run then keeps.
  std::array<float, 3> mesh_rounding{};
  // The lateral weighting files of the last UBC 3-D export (0 resistivity, 1 IP): 1 and
  // the full path when that export wrote the file.
  std::array<int32_t, 2> weighting_file_written{};
  std::array<std::string, 2> weighting_file_path;
  int32_t survey_type_count = 0;      // distinct survey types among the readings
  int16_t has_tem_data = 0;           // -1 when a reading is TEM
  int32_t used_window_set_count = 0;  // window sets that readings use
  // -1 while the window's list handlers must return at once (a handler is re-entered).
  int16_t events_busy = 0;
  // The clip rectangle of the "Area Selection" tab, in the output coordinates.
  double clip_min_x = 0, clip_max_x = 0, clip_min_y = 0, clip_max_y = 0;
  // Start of each window of the chosen set and end of the last (window count + 1).
  std::vector<float> window_edges;
  // The output folder last chosen in the window and the survey it was chosen for: the
  // window opens there again while that survey is open.
  std::string chosen_output_folder;
  std::string chosen_for_survey;
  // The window's error switches as the last press that checked them left them: the
  // window shows them again, and a press whose format does not check them runs with them.
  ErrorDefinitions error_definitions;

 private:
  // The options the output window is editing: its handlers fill them between presses,
  // and only the window reaches them (OutputWindow::edited_options). Kept here, so that
  // they outlast a window and go with the others' reset.
  friend class OutputWindow;
  OutputOptions edited_options_;
};

OutputWindowState& output_window_state();
void reset_output_window_state();

}  // namespace orvex::output
