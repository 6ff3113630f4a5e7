// The decay graph's axis limits from the program preferences, and the eight option boxes
// beside the graph that switch what it shows.
#pragma once

#include "display/graph_api.h"

namespace orvex::display {

// Puts the preference ranges of the loaded data's kind on the graph's axes (falling back
// on the largest plotted x and y), widens tick intervals that would crowd an axis, and
// redraws. Does nothing until the decay graph has been drawn (decay_graph_valid); a
// failing step is skipped and the next one runs.
void set_decay_plot_limits(GraphApi& graph);

// The option boxes, by their caption.
enum class DecayOptionBox {
  Check_show_all,          // "Show All": plot_skipped
  Check_auto_scale,        // "Scale ": response_auto
  Check_average,           // "Average": display_average
  Check_display_raw_data,  // "Raw": display_raw
  Check_display_markers,   // "Markers": display_markers
  Check_hide_merge,        // "Merged"
  Check_inverted,          // "Inverted"
  Check_repeats,           // "Repeats"
};

// The click of an option box that now shows `checked`. The box's own value is kept in any
// case (the graph reads it at its next drawing); while the program sets the box itself
// (display_updating) nothing else happens. Otherwise the box's preference takes the value
// and the graph is drawn again.
void decay_option_clicked(DecayOptionBox box, bool checked);

}  // namespace orvex::display
