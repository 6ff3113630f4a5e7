// What the selection lists do when an entry is chosen: record the choice in the display
// selection and, unless the program itself is filling the lists, reload the display.
#pragma once

namespace orvex::display {

// Installs the click handlers of the display controls' selection lists.
void install_selection_handlers();

// Reloads the display for the recorded selection (the lists' common reload): keeps the
// current point for TEM (for every type when keep_point_always), loads, brings the
// site-map data up to date and refreshes. Nothing while display_updating is set.
void reload_display_selection(bool keep_point_always = false);

// Rebuilds Combo_reading_sense for display_survey_type from the working copy, keeping
// the remembered choice where the new list offers it.
void rebuild_reading_sense_list();

}  // namespace orvex::display
