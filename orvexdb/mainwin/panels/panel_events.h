// The main window's handlers of the pseudosection panels' events: the status texts, a
// click or point selection that makes a cell current (and may switch the view), the
// colour section's display mode, the splitters kept in step and the limits button. Each
// takes first the index of the raising panel (0 or 1).
#pragma once

#include "display/display_refresh.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::mainwin {

// Caption, x ("0.0") and y ("0.0" for TEM data, else "0") into StatusBar_display.
void PseudosectionMouseMove(int32_t panel, int16_t button, int16_t shift, float x, float y,
                            const std::string& caption, double xp, double yp);
// Caption, x and y, both "0.0", into StatusBar_display.
void IPprofileMouseMove(int32_t panel, int16_t button, int16_t shift, float x, float y,
                        int32_t in_view, const std::string& caption, double xp, double yp);
void UpdateStatusBarDisplay(int32_t panel, const std::string& caption, double xp, double yp);

// A click on the panel's picture at the cell (plot_point, level). The cell becomes
// current even while the display is being updated. The right button steps the view
// Plan, Decay, Data, Plan; with a modifier held the right button gives Decay and any
// other Plan; a plain left click keeps the view.
void PseudosectionMouseDown(
    int32_t panel, int16_t button, int16_t shift, float x, float y, int32_t plot_point,
    int32_t level, const display::DisplayRedraw& redraw = display::program_display_redraw());
// A cell chosen on the panel's profiles; ignored while the display is being updated.
void PseudosectionPointSelected(
    int32_t panel, int32_t plot_point, int32_t level,
    const display::DisplayRedraw& redraw = display::program_display_redraw());
// The panel shows its colour section as a gridded image (1) or as dots (0).
void PseudosectionDisplayModeChanged(int32_t panel, int32_t mode);
// The ratio the raising panel reports is set on every other panel.
void SplitterProfilePseudosectionResize(int32_t panel, float ratio);
void SplitterDiagonalPseudosectionResize(int32_t panel, float ratio);
// The panel's limits button (also run for every panel by the defaults and Recalculate
// commands): value ranges, the panel's colour range, then the decay graph's limits.
void SetPlotLimits(int32_t panel);

// What the defaults and Recalculate commands run after the preferences changed the
// display ranges: by default the program's own (SetPlotLimits, the decay graph's limits,
// the "Display value" box); tests pass recording ones.
struct PlotLimitServices {
  // Applies the axis preferences to the main window's decay graph.
  std::function<void()> set_decay_plot_limits;
  // The limits button of pseudosection panel `panel` (from 0).
  std::function<void(int32_t panel)> set_panel_plot_limits;
  // Whether the main window's "Display value" box is ticked.
  std::function<bool()> display_value_ticked;
};

PlotLimitServices program_plot_limit_services();

}  // namespace orvex::mainwin
