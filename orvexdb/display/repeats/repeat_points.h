// The repeats of the current cell in the repeat grid and the three small graphs
// (resistivity, chargeability, electrode plan), the repeat list of the detail frame with
// its scroll bar, the scroll bar of the repeat check-box strip and the two error boxes.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::display {

// Rebuilds the repeat grid and the three small graphs for the current cell.
void display_repeat_points();

// Rebuilds the repeat list of the detail frame and shows repeat 1 there.
void display_repeat_data_list();

// Change and Scroll of VScroll_repeat: value v shows repeat v + 1 in the detail frame.
void VScroll_repeat_Change(int32_t value);

// Change and Scroll of HScroll_repeat: value v puts repeats v + 1.. v + 6 in the strip.
void HScroll_repeat_Change(int32_t value);

// Change of Text_repeat_error(index): 0 the resistivity error, 1 the chargeability
// error of the current repeat; a number is stored at once in the working copy.
void Text_repeat_error_Change(int32_t index, const std::string& text);

}  // namespace orvex::display
