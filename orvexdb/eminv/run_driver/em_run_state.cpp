#include "eminv/run_driver/em_run_state.h"

namespace orvex::eminv {

EmRunState& em_run_state() {
  static EmRunState state;
  return state;
}

void reset_em_run_state() { em_run_state() = EmRunState{}; }

void append_run_log(std::string_view text) {
  std::string& log = em_run_state().panel.log;
  log += "\r\n";
  log += text;
}

}  // namespace orvex::eminv
