// Editing decay points on the repeat graph: picking a point, the timer that arms a drag,
// dragging one window or (Shift held) the whole decay with a rubber band and the live
// chargeability beside the cursor, and the release that redraws the graph.
#pragma once

#include <cstdint>

namespace orvex::display {

// PointSelected of Grapher32_data: shows the pick in the status bar, brings its repeat
// into view and, for a decay whose plotted values are the working values, starts the
// one-shot timer that arms a drag.
void Grapher32_data_PointSelected(int32_t button, int32_t group, int32_t series,
                                  int32_t data_point);

// Timer of Timer_decay_edit: arms the drag (once per pick).
void Timer_decay_edit_Timer();

// MouseMove of Grapher32_data: the status text, and the drag while one is active.
void Grapher32_data_MouseMove(int16_t button, int16_t shift, float x, float y, int32_t in_view,
                              double xp, double yp, double x_dist, double y_dist);

// MouseDown of Grapher32_data (after its PointSelected): where the button went down; a
// held button drags only once the pointer has left it.
void Grapher32_data_MouseDown(int16_t button, int16_t shift, float x, float y);

// MouseUp of Grapher32_data: ends a drag.
void Grapher32_data_MouseUp(int16_t button, int16_t shift, float x, float y);

// Recomputes Mx and the total chargeability of display reading `index` from its working
// values and redraws the panels that colour chargeability; ierr is their redraw status.
void display_edited_decay(int32_t index, float& mx, float& total_chargeability, int32_t& ierr);

// Makes repeat row r of the current cell the current repeat: the check-box strip and the
// repeat grid scroll to it, the grid selects its row and the detail frame shows it.
void bring_repeat_into_view(int32_t r);

// Whether a drag on the repeat graph as it is plotted now changes what the user sees:
// only when the plotted value of a decay window is its working value (column 4).
bool repeat_graph_plots_working_values();

}  // namespace orvex::display
