// The inversion result display of the main window: the stored results of the displayed
// line drawn as a misfit profile, an elevation profile and a strip of layered models,
// and the current station's result loaded into the program-wide EM records that the
// configuration window and the decay graph read. The decay graph runs it for TEM data
// with "Inverted" ticked; the window's graph and zoom-bar events come here.
#pragma once

#include "display/display_refresh.h"

#include <cstdint>

namespace orvex::eminv {

// Every argument is an output: nSeries 1 and DoInv true when the current station's
// result was loaded (DoInv is left as it was otherwise); ndat the plot points with a
// misfit above 0, and zstep, zmin, zmax the elevation span and range, when the graphs
// are drawn; errorFloor the receiver error floor when the configuration window is filled.
// The line's results are read when the display was hidden and redrawn from the kept
// copies while it stays shown. Errors are shown, with what was drawn before kept.
void display_EMlayer_inversion_RMS(int32_t& nSeries, int32_t& ndat, bool& DoInv, float& errorFloor,
                                   float& zstep, float& zmin, float& zmax);

// PointSelected of either graph: the picked plot point becomes current and the decay
// graph is shown for it. The graphs' pointer moves need nothing. The decay graph is drawn
// by `redraw`'s display_repeat_graph here and in the two handlers below.
void em_result_point_selected(
    int32_t data_point, const display::DisplayRedraw& redraw = display::program_display_redraw());

// Switches the main window to its decay graph view (entry 1 of `Combo_view`, whose
// Click handler swaps the panels) and keeps the index as the displayed view.
void show_decay_graph_view();

// Change and Scroll of VScroll_EM_scale: the new depth zoom, taken by the next drawing,
// and the decay graph redrawn (the window disables the bar meanwhile).
void VScroll_EM_scale_Change(
    int32_t value, const display::DisplayRedraw& redraw = display::program_display_redraw());

// Click of Check_EM_inversion_config ("Inv conf"): the decay graph is redrawn, which
// shows or hides the EM inversion configuration window with the box.
void Check_EM_inversion_config_Click(
    bool checked, const display::DisplayRedraw& redraw = display::program_display_redraw());

// Hands the display to the decay graph's redraw.
void install_em_result_display();

}  // namespace orvex::eminv
