// The default data errors that the inversion and exchange writers attach to readings
// without errors of their own, and the two procedures that the program-defaults dialog
// and the output window share to show and take back their error controls.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::output {

// The output window's own error options. The error terms themselves are program
// preferences (ResErrorMethod, ResError, VpError, MxError), kept with the others so the
// preference reader and writer see what the dialogs store.
struct ErrorDefinitions {
  int16_t ignore_database_errors = 0;
  int16_t ubc_swap_electrodes = 0;
  int16_t fix_vp_sign = 0;
  int16_t ubc_ip_distance_weight = 0;
  float ip_distance_weight_scale = 0;
  float ip_distance_radius = 0;
};

ErrorDefinitions& error_definitions();
void reset_error_definitions();

// What a window's error controls show: `Option_error_from_resistivity` (element 1
// chosen = resistivity) and the six percent and floor texts.
struct ErrorControls {
  bool resistivity_chosen = false;
  std::string res_percent, res_floor;  // Text_Res_error_percent, Text_Res_error_floor
  std::string vp_percent, vp_floor;    // Text_vp_error_percent, Text_vp_error_floor
  std::string mx_percent, mx_floor;    // Text_Mx_error_percent, Text_Mx_error_floor
};

// The output window's own error options, beside the shared controls.
struct OutputErrorControls {
  int32_t ignore_database_errors = 0;  // check box values: 0 clear, 1 ticked, 2 greyed
  int32_t swap_electrodes = 0;
  int32_t fix_vp_sign = 0;
  int32_t ip_distance_weight = 0;
  std::string distance_radius;  // Text_UBC_IP_distance_radius
  std::string distance_weight;  // Text_UBC_IP_distance_weight
  int32_t null_chi = 0;         // Check_null_chi, read by the UBC 2-D control files
};

// Checks the controls in order; the first failure is shown in a message box and gives
// -1 with nothing stored from the failing step on. 0 when accepted: the chosen
// method's pair, the method and the IP pair are stored as absolute values (the other
// method's pair is kept). The output window passes its own options as well.
int16_t check_error_definitions(const ErrorControls& controls,
                                const OutputErrorControls* output = nullptr);

// Fills the controls from the record; a pair that is 0 and 0 becomes 5 and 1 first, and
// a method other than 1 becomes 0 (both kept in the record).
void load_error_definitions(ErrorControls& controls, OutputErrorControls* output = nullptr);

}  // namespace orvex::output
