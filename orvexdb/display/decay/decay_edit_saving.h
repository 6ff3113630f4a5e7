// Saving and undoing the decay edits of the current cell's repeats: the decay buttons'
// Click and the routine behind them, which the null-window command and a change of the
// current point also call.
#pragma once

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
void Command_save_decay_Click(int16_t index);

}  // namespace orvex::display
