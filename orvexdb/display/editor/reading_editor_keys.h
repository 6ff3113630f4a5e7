// The main window's keyboard shortcuts: the views, the repeat list, the use flags of the
// current cell's repeats and the sign of their decays, and the key summary of "About".
#pragma once

#include <cstdint>
#include <string>

namespace orvex::display {

// KeyDown of the main window, which sees a key before the focused control: a key it
// acts on is consumed (key_code set to 0). shift: 1 Shift, 2 Ctrl, 4 Alt.
void Form_database_KeyDown(int16_t& key_code, int16_t shift);

// The text of the key summary.
std::string key_summary_text();

// Click of "Short-cut Keys": shows the key summary.
void menu_keycodes_Click();

}  // namespace orvex::display
