// The window sets of the instruments the program reads. Each fills the name, windows,
// first delay and chargeability interval of the current set; none touches its ID or a
// table.
#pragma once

#include <cstdint>

namespace orvex::processing {

void set_elrec_windows(int32_t code);
void set_gdp_windows(float base_frequency);
void set_scintrex_windows(int32_t code);
void set_tem_windows();

}  // namespace orvex::processing
