// The main window's keyboard shortcuts: the views, the repeat list, the use flags of the
// current cell's repeats and the sign of their decays, and the key summary of "About".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::display {

// The reading editor's commands the keys run; tests pass doubles to see what a key asks.
struct ReadingEditorKeyCommands {
  // toggle_repeat of the repeat use flags (iAct 1 on, -1 off, 0 toggle; irow 0 every
  // repeat, else that row; iType 0 UseReading, 1 UseRes, 2 UseIP, 3 DataMask, -1 all three).
  std::function<void(int32_t iAct, int32_t irow, int32_t iType)> toggle_repeat;
  // The Click of the Command_recalc_Mx buttons (index as on the form).
  std::function<void(int16_t index)> Command_recalc_Mx_Click;
};

// The editor's own toggle_repeat and Command_recalc_Mx_Click.
ReadingEditorKeyCommands program_reading_editor_key_commands();

// KeyDown of the main window, which sees a key before the focused control: a key it
// acts on is consumed (key_code set to 0). shift: 1 Shift, 2 Ctrl, 4 Alt.
void Form_database_KeyDown(
    int16_t& key_code, int16_t shift,
    const ReadingEditorKeyCommands& commands = program_reading_editor_key_commands());

// The text of the key summary.
std::string key_summary_text();

// Click of "Short-cut Keys": shows the key summary.
void menu_keycodes_Click();

}  // namespace orvex::display
