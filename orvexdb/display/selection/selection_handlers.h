// What the selection lists do when an entry is chosen: record the choice in the display
// selection and, unless the program itself is filling the lists, reload the display.
#pragma once

#include "display/display_refresh.h"

#include <cstdint>

namespace orvex::display {

struct DisplayControls;

// Sets the click handlers of the selection lists of `c`, the program's display controls:
// set where those controls are made and again when they are reset, never installed. The
// handlers redraw through `redraw` (a test sets them again with its own).
void set_selection_handlers(DisplayControls& c,
                            const DisplayRedraw& redraw = program_display_redraw());

// Reloads the display for the recorded selection (the lists' common reload): keeps the
// current point for TEM (for every type when keep_point_always), loads, brings the
// site-map data up to date and refreshes through `redraw`. Nothing while display_updating
// is set.
void reload_display_selection(bool keep_point_always = false,
                              const DisplayRedraw& redraw = program_display_redraw());

// Shows the frames of view 0 (plan), 1 (decay or spectral) or 2 (data), marks that
// view to be drawn again and records it in display_view.
void apply_view(int32_t view);

// Records the site-map coordinate mode; the site-map data are rebuilt for a new mode.
void set_display_coordinates(int32_t index);

// Click handlers of the site-map check boxes (they redraw with refresh_database_display),
// the show-list button and the line statistics menu item.
void display_value_clicked();
void hide_plotpoints_clicked();
void show_elev_clicked();
void show_links_clicked();
void show_list_clicked();
void display_stats_clicked();

// Rebuilds Combo_reading_sense for display_survey_type from the working copy, keeping
// the remembered choice where the new list offers it.
void rebuild_reading_sense_list();

}  // namespace orvex::display
