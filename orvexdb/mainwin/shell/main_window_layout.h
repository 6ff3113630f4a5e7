// The main window's panel layouts: what each panel's resize places where, the window's
// own resize, and the tick of the one-shot redraw timer. W and H are the outer width and
// height of the panel being laid out, in twips.
#pragma once

#include "commands/main_window_services.h"
#include "mainwin/shell/panel_boxes.h"

#include <cstdint>

namespace orvex::mainwin {

// The redraw timer's interval after a resize.
inline constexpr int32_t kResizeTimerInterval = 500;

// The splitters' settings on the window.
struct SplitterSettings {
  int32_t orientation;
  int32_t splitter_size;
  float ratio;
  Ctl child1;
  Ctl child2;
  int32_t min_size1;
  int32_t min_size2;
};
inline constexpr SplitterSettings kSplitterDatabase{
    1, 125, 0.24f, Ctl::Picture_display_list, Ctl::Picture_splitter_right, 2000, 8000};
inline constexpr SplitterSettings kSplitterPseudosection{
    2, 125, 0.673f, Ctl::Picture_pseudosection_upper, Ctl::Picture_pseudo_lower, 255, 2600};
inline constexpr SplitterSettings kSplitterPlotDisplay{
    2, 75, 0.8f, Ctl::Picture_plot_upper, Ctl::Picture_plot_lower, 255, 255};

// Each gives whether the panel was laid out (its guard let it through).
bool layout_display_list(int32_t w, int32_t h, PanelBoxes& b);
void layout_splitter_right(int32_t w, int32_t h, PanelBoxes& b);
// Laid out (true) arms the redraw timer. coordinate_mode is the site map's (1 map).
bool layout_pseudosection_upper(int32_t w, int32_t h, int32_t coordinate_mode, PanelBoxes& b);
void layout_plot_upper(int32_t w, int32_t h, PanelBoxes& b);
bool layout_plot_lower(int32_t w, int32_t h, PanelBoxes& b);
void layout_pseudo_lower(int32_t w, int32_t h, PanelBoxes& b);

// The window's own resize: the start panel and the outer splitter cover the inner area
// and the program labels keep their corner. Nothing when minimised.
void layout_window(bool minimised, int32_t inner_width, int32_t inner_height, PanelBoxes& b);

// Both display axes hold data: the redraw after a resize has something to draw.
bool display_axes_hold_data();

// What the timer tick needs of the window.
class ResizeTimerTarget {
 public:
  virtual ~ResizeTimerTarget() = default;
  virtual void disarm_resize_timer() = 0;
  virtual int32_t combo_view_index() const = 0;
  // RefreshGraph(iAct) of one of the window's graphs.
  virtual void refresh_graph(Ctl graph, int32_t iAct) = 0;
};

// The Timer_resize tick: disarms the timer, then redraws the display and the four graphs
// when a node with plot points is on display.
void resize_timer_tick(ResizeTimerTarget& window, const commands::MainWindowDisplay& display =
                                                      commands::program_main_window_display());

}  // namespace orvex::mainwin
