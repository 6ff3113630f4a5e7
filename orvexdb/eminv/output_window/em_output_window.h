// The behaviour of the EM output window ("Output EMlayer EM inversion model"): its
// controls as texts and ticks, the check that turns them into the program-wide output
// definitions, the definitions file menus and the start of the results output. The Qt
// form only wires its widgets to this class.
#pragma once

#include "eminv/results/em_results_output.h"

#include <cstdint>
#include <string>

namespace orvex::eminv {

inline constexpr const char* em_output_depth_methods[] = {"Fixed below DTM", "Draped from DTM"};

struct EmOutputControls {
  std::string output_file_name;
  std::string z_cell = "0", max_depth = "0", x_cell = "0";
  std::string max_basement = "0", max_error = "0";
  // 0 "Fixed below DTM", 1 "Draped from DTM".
  int32_t depth_method = 0;
  bool uniform_samples = false, square_cells = false;
  bool minc_grids = false, nn_grids = false;
  bool baseline_grids = false, station_grids = false;
  bool resistivity_grids = false, log_resistivity_grids = false, conductivity_grids = false;
  bool ms_conductivity = false;
};

class EmOutputWindow {
 public:
  EmOutputControls controls;

  // The line selected in the main window and its default output file beside the
  // survey database. False after a message when no line is selected.
  bool load();
  void display_output_values();
  // 0 when the controls are valid (the definitions filled), -1 after a message.
  void check_output_definitions(int32_t& status);
  // "..." and a click on the file name: the save dialog for the output file.
  void choose_output_file();
  // "Output Data": checks, then writes the results with the window's progress.
  bool output_data(EmOutputProgress* progress);
  // The "File" menu.
  void save_definitions();
  void read_definitions();
};

// The definitions file text (".elo") of the controls as typed, lines ended by CR LF.
std::string em_output_definitions_text(const EmOutputControls& c);

}  // namespace orvex::eminv
