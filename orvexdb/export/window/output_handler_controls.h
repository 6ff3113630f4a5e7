// What the output window's option handlers show and hide, and the controls of the
// "Area Selection" tab: the clip limit boxes, their step boxes, the bars over the site
// map and the read-out under the mouse. The form mirrors these into its widgets.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::output {

// Visibility of the format-dependent options; before a format is chosen the window
// shows the errors and the options every format has.
struct OutputOptionVisibility {
  bool inversion_errors = true;           // Frame_UBC "Inversion Errors"
  bool res3d_parameters = false;          // Frame_res3d
  bool res3d_electrode_rounding = false;  // Text_res3d_electrode_rounding with its label
  bool null_chi = true;                   // Check_null_chi
  bool mesh_definitions = false;          // Frame_dcinv2d
  bool lateral_weighting = false;         // Frame_Lateral_Weighting
  bool model_frames = false;              // Frame_ini_model(1), Frame_reference(1)
  bool res2d_options = false;             // Frame_res2d
  bool output_inversion_results = false;
  bool cell_split = false;           // Text_cell_split with its label
  bool swap_electrodes = true;       // Check_UBC_swap_electrodes
  bool combine_reciprocals = false;  // with Check_use_downhole_electrodes
  bool move_electrodes = true;       // Combo_move_electrodes with its label
  bool use_old_versions = false;
  bool output_flag_values = false;
  bool line_options = false;      // "Create in folder" and "Output each line separately"
  bool cr_options = false;        // "Output merged CR data", "Output fundamental frequency CR data"
  bool voltage_error = false;     // Frame_voltage_error
  bool resistivity_error = true;  // Frame_resistivity_error
  std::string output_secondary_caption = "Output Secondary Voltages";
  std::string positive_mx_caption = "Only output positive Mx";
  bool transform_button_red = false;  // else the system window-background colour
};

struct AreaSelectionControls {
  int32_t apply_limits = 0;    // Check_apply_limits
  int32_t show_elevation = 0;  // Check_show_elev
  std::string min_x, max_x, min_y, max_y;
  std::string step_x = "100", step_y = "100";
  int32_t x_centre_bar = 0, y_centre_bar = 0;  // -10 to 10
  std::string easting, northing;               // Status_site_map panels 1 and 2
};

}  // namespace orvex::output
