// The decay graph's axis limits from the program preferences, and the eight option boxes
// beside the graph that switch what it shows.
#pragma once

#include "display/graph_api.h"

namespace orvex::display {

// An axis range: a preset range, widened where the plotted data reach beyond it.
struct AxisRange {
  double low = 0, high = 0;
};
// The preset range [low, high] widened to hold the data [data_low, data_high], so that no
// part of a decay runs out of the plot: a range the preferences give is the least the
// axis shows. On a logarithmic axis the low end follows only data above 0 (the axis has
// no place for the others). No data (data_low above data_high) leaves the range as it is.
AxisRange range_holding_data(double low, double high, double data_low, double data_high,
                             bool logarithmic = false);

// Puts the preference ranges of the loaded data's kind on the graph's axes, widened to
// hold the plotted data (range_holding_data; without a range, 0, or the smallest plotted
// value where that is below 0, to the largest plotted x and y), widens tick intervals that would
// crowd an axis, and redraws. Does nothing until the decay graph has been drawn
// (decay_graph_valid); a failing step is skipped and the next one runs.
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
