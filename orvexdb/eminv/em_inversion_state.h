// Program-wide state of the EM inversion: the name of the inversion-control set last
// read from [Station Inversions], emptied when that recordset closes.
#pragma once

#include <string>

namespace orvex::eminv {

struct EmInversionState {
  std::string cached_control_name;
};

EmInversionState& em_inversion_state();
void reset_em_inversion_state();

}  // namespace orvex::eminv
