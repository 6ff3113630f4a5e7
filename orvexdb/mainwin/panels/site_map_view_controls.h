// The site map's zoom bar, centre bars and "Reset" button, and the dot size of the
// pseudosection display.
#pragma once

#include "display/display_refresh.h"

#include <cstdint>
#include <string>

namespace orvex::mainwin {

// Change and Scroll of VScroll_scale (its value is the site map's scale bar): draws the
// map again at the bar's zoom.
void VScroll_scale_change(const display::DisplayRedraw& redraw = display::program_display_redraw());

// Scroll of HScroll_x_centre at `value` (-10 to 10): moves the centre by value / 10 of
// the shown width towards smaller x, redraws and puts the bar back to 0. Its Change runs
// the same.
void HScroll_x_centre_scroll(
    int32_t value, const display::DisplayRedraw& redraw = display::program_display_redraw());
void HScroll_x_centre_change(
    int32_t value, const display::DisplayRedraw& redraw = display::program_display_redraw());
// The same for VScroll_y_centre, y_centre and the shown height.
void VScroll_y_centre_scroll(
    int32_t value, const display::DisplayRedraw& redraw = display::program_display_redraw());
void VScroll_y_centre_change(
    int32_t value, const display::DisplayRedraw& redraw = display::program_display_redraw());

// "Reset": fits the view to the checked nodes again and redraws with the grids.
void Command_reset_click(const display::DisplayRedraw& redraw = display::program_display_redraw());

// Change of Text_dot_size: a number of 5 or more becomes the dot size and redraws; any
// other text is ignored.
void Text_dot_size_change(const std::string& text,
                          const display::DisplayRedraw& redraw = display::program_display_redraw());

}  // namespace orvex::mainwin
