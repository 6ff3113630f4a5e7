// The reading editor's commands that other parts of the editor run by name: the keyboard
// shortcuts, the navigation and the decay buttons call each other through this one table,
// which the program fills in at start-up (program_hooks.cpp) and tests fill with doubles.
// A missing entry is skipped by the caller.
#pragma once

#include <cstdint>
#include <functional>

namespace orvex::display {

struct ReadingEditorCommands {
  // Switches use flags of the current cell's repeats: iAct 1 on, -1 off, 0 toggle; irow 0
  // every repeat, else that repeat row; iType 0 UseReading, 1 UseRes, 2 UseIP, 3 DataMask,
  // -1 the three use flags.
  std::function<void(int32_t iAct, int32_t irow, int32_t iType)> toggle_repeat;
  // The Click of the Command_recalc_Mx buttons (index as on the form).
  std::function<void(int16_t index)> Command_recalc_Mx_Click;
  // Saves or undoes pending decay edits: 0 save picked, 1 undo picked, 2 save all, 3 undo all.
  std::function<void(int16_t mode)> save_decay_edits;
};

ReadingEditorCommands& reading_editor_commands();

}  // namespace orvex::display
