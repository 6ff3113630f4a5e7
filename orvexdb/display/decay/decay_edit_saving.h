// Saving and undoing the decay edits of the current cell's repeats: the decay buttons'
// Click and the routine behind them, which the null-window command and a change of the
// current point also call.
#pragma once

#include "display/display_refresh.h"

#include <cstdint>
#include <functional>

namespace orvex::display {

// mode 0 saves the picked repeat, 1 undoes it, 2 saves every pending repeat, 3 undoes
// every pending repeat. A save writes the decay, Mx, total chargeability and the edited
// mark into the working copy, one audit row a reading, and reports the count.
void save_decay_edits(int16_t mode);

// A save_decay_edits the null-window command and a change of point are handed, so that
// tests can see what they ask.
using DecayEditSave = std::function<void(int16_t mode)>;

// Click of Command_save_decay(index): 0 "Save", 1 "Undo", 2 "All" (save), 3 "All" (undo).
// The display then shows the decays as saved or undone: the current cell is averaged
// again, the grid rebuilt and everything redrawn through `redraw` (update_display), also
// the panels of other values than the chargeability, which the drag marked out of date.
void Command_save_decay_Click(int16_t index,
                              const DisplayRedraw& redraw = program_display_redraw());

}  // namespace orvex::display
