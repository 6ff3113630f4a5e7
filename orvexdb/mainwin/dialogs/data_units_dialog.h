// The data-units question of the import: the current and Vp units asked in the "Edit
// Data" dialog.
#pragma once

#include <cstdint>

namespace orvex::mainwin {

// The chosen list positions (current: mA, A; Vp: V, mV, uV); false when cancelled.
bool ask_data_units(int32_t& current_units, int32_t& vp_units);

}  // namespace orvex::mainwin
