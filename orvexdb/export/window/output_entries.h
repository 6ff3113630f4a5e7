// How the "Output Data" press reads the output window's boxes and refuses a choice:
// a box is empty when it is blank after trimming, a number is read in the C locale
// whatever the user's locale, and a refusal is one message box.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvex::output {

bool entry_empty(std::string_view text);
// The number the box holds; none for an empty box or one that is not a number.
std::optional<double> entry_value(std::string_view text);
// -1 for a ticked check box, 0 otherwise.
int16_t checked_flag(int32_t check_value);
// Shows the message and gives false, so a check can `return refuse(...)`.
bool refuse(std::string_view message);
// Stores a value in the UBC 2-D section of the settings; a failed write is not reported,
// the value is only offered again the next time the window opens.
void save_ubc2d_setting(std::string_view name, std::string_view value);

}  // namespace orvex::output
