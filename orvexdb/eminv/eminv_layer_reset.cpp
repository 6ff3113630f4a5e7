#include "eminv/eminv_layer_reset.h"

#include "eminv/config_window/em_flag_options.h"
#include "eminv/em_inversion_state.h"
#include "eminv/process_control_list.h"
#include "eminv/result_display/em_result_display_state.h"
#include "eminv/run_driver/em_run_state.h"

namespace orvex {

// The EM inversion records, output options, section grid record and the loaded process
// control list.
void reset_eminv_layer() {
  eminv::reset_em_inversion_state();
  eminv::reset_process_control_list();
  eminv::reset_em_result_display_state();
  eminv::reset_em_run_state();
  eminv::reset_em_flag_services();
}

}  // namespace orvex
