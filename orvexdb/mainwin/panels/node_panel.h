// The node panel of the main window: the description, the three use flags (boxes 0 to 2
// in the node panel, their twins 3 to 5 in the selection panel) and the validation of
// the node on display, written to its [Survey Structure] row at once. Nothing is
// written while the program fills the panel (display_updating), and no audit row.
#pragma once

#include <cstdint>

namespace orvex::mainwin {

// Box k (0 to 5) of Check_use_data was clicked; its new state is in the controls.
void use_data_clicked(int32_t k);
// Check_validated was clicked; its new state (0, 1 or 2 greyed) is in the controls.
void validated_clicked();
// "Validate Line": stores 1 and ticks the box without writing a second time.
void validate_line_clicked();
// Text_description changed: stores the trimmed text when it differs from the row's.
void description_changed();

}  // namespace orvex::mainwin
