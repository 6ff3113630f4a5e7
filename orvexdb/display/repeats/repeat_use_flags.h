// The use flags and the mask of the current cell's repeats: toggle_repeat, the four rows
// of per-repeat check boxes beside the decay graph with the right-button delete, and the
// three check boxes of the current repeat. A change is made in the display reading and
// in its working-copy row together, with the node's Revised date and one audit row per
// command, in one transaction; a failure leaves both as they were.
#pragma once

#include "display/display_refresh.h"

#include <cstdint>

namespace orvex::display {

// iAct 0 toggles the repeat at position irow of repeat_list; iAct above 0 sets every
// repeat's flag, below 0 clears it (irow unused). iType 0 UseReading, 1 UseRes, 2 UseIP,
// 3 DataMask (a toggle cycles 0, 1, 2, 0; setting every repeat masks with 1, clearing
// with 0), -1 the three use flags together. Returns at once while display_updating;
// otherwise ends with the redraw of `redraw`.
void toggle_repeat(int32_t iAct, int32_t irow, int32_t iType,
                   const DisplayRedraw& redraw = program_display_redraw());

// Click of box `index` (0..5) of the per-repeat rows: the repeat shown there, at
// HScroll_repeat + index + 1, changes its flag; the row keeps its scroll position. The
// one-argument forms, which the window's boxes take, redraw with the display's own.
void Check_repeat_data_Click(int32_t index, const DisplayRedraw& redraw);
void Check_repeat_res_Click(int32_t index, const DisplayRedraw& redraw);
void Check_repeat_IP_Click(int32_t index, const DisplayRedraw& redraw);
void Check_repeat_mask_Click(int32_t index, const DisplayRedraw& redraw);
void Check_repeat_data_Click(int32_t index);
void Check_repeat_res_Click(int32_t index);
void Check_repeat_IP_Click(int32_t index);
void Check_repeat_mask_Click(int32_t index);

// MouseDown of Check_repeat_data(index): the right button (2) asks to delete the repeat
// shown in that box and on Yes deletes it through "Delete Repeat".
void Check_repeat_data_MouseDown(int32_t index, int32_t button, int32_t shift, float x, float y);

// Click of Check_repeat_use(index), 0 "Use Data", 1 "Use Resistivity", 2 "Use IP", after
// the box took its new value: the current repeat's flag follows the box; "Use Data" sets
// all three flags and boxes.
void Check_repeat_use_Click(int32_t index);

}  // namespace orvex::display
