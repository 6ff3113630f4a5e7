// The default data errors that the inversion and exchange writers attach to readings
// without errors of their own, and the two procedures that the program-defaults dialog
// and the output window share to show and take back their error controls. Both work on
// values: the error terms are program preferences (ResErrorMethod, ResError, VpError,
// MxError), which their callers read and store, so that a press's checks store nothing.
#pragma once

#include "export/output_options.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvex::util {
struct ProgramPreferences;
}

namespace orvex::output {

// The terms the preferences hold, with the window's switches.
OutputErrorTerms error_terms_of(const util::ProgramPreferences& preferences,
                                const ErrorDefinitions& switches = {});
// Stores the terms' method and pairs in the preferences (the switches are the window's).
void keep_error_terms(const OutputErrorTerms& terms, util::ProgramPreferences& preferences);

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
// none. When accepted, `start` with the chosen method's pair, the method and the IP pair
// as absolute values (the other method's pair is kept); the output window passes its own
// options as well, which give the switches.
std::optional<OutputErrorTerms> checked_error_terms(const ErrorControls& controls,
                                                    const OutputErrorControls* output,
                                                    OutputErrorTerms start);

// Fills the controls from the terms; a pair that is 0 and 0 becomes 5 and 1 first, a
// method other than 1 becomes 0, and a negative distance weighting 0 (all kept in the
// terms, for the caller to store).
void show_error_terms(OutputErrorTerms& terms, ErrorControls& controls,
                      OutputErrorControls* output = nullptr);

}  // namespace orvex::output
