// Program-wide state of the processing area: the current window set, the decay
// engine's matrix and multipliers with the EM-coupling model copies, and the stage
// timing of long operations. Reached through processing_state();
// reset_processing_state() starts afresh.
#pragma once

#include "processing/decay/decay_matrix.h"
#include "processing/site_map/level_data.h"
#include "processing/nodes/node_creation.h"
#include "processing/site_map/site_map_data.h"
#include "processing/window_sets/time_window_set.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvex::processing {

// The stored EM-coupling model of a reading, as the engine last loaded it.
struct EmCouplingModel {
  int32_t EMC_nwind = 0;
  float EMC_dt = 0.0f;
  float EMC_ha = 0.0f;
  float EMC_hb = 0.0f;
  float EMC_hc = 0.0f;
};

class DatabaseForm;

struct ProcessingState {
  TimeWindowSet current_window_set;
  // The result matrix of the last engine call (shared as a work area by its users).
  DecayMatrix decay_matrix;
  float decay_scale = 0.0f;
  float decay_offset = 0.0f;
  // The time-channel dialog's mode (true: edit the stored sets, false: define a new set
  // named new_set_name), set by the menu that opens it.
  bool edit_stored_sets = false;
  std::string new_set_name;
  // The step of the electrode-coordinate dialog's increment buttons, kept between showings.
  float coordinate_increment = 0.0f;
  float em_amplitude = 0.0f;
  EmCouplingModel em_model;
  // Row 1 of the curve (the model values) and row 2 (their running mean).
  std::vector<float> em_curve_values;
  std::vector<float> em_curve_means;
  // The site map, the level points it colours, and the node-selection dialog's results.
  SiteMap site_map;
  LevelDisplay level_display;
  NodeSelection node_selection;
  // The main window's controls for its reset (installed by the window), and the arrays
  // of other areas that the display reset empties.
  DatabaseForm* database_form = nullptr;
  std::vector<std::function<void()>> display_array_resets;
  // Stage timing: when the current stage began (ms of the program clock) and its name.
  uint32_t stage_start_tick = 0;
  std::string current_stage_name;
};

ProcessingState& processing_state();
void reset_processing_state();

// The program's current window set.
inline TimeWindowSet& current_window_set() { return processing_state().current_window_set; }

}  // namespace orvex::processing
