// The decay graph of the current cell: the decay, spectral or time-series curve of
// every shown repeat with the average, the caption and the strip of repeat check boxes.
#pragma once

namespace orvex::display {

// Redraws the graph, caption and strip for the current cell; does nothing while the
// graph already shows it (decay_graph_valid) or when there is no valid, non-empty cell.
void display_repeat_graph();

// The zoom of the graph across redraws: kept by the graph control itself, so these do
// nothing.
void save_zoom_info();
void restore_zoom_info();

// Registers the editor's tables with the display reset of the processing area, which
// empties them when the window returns to its empty state.
void install_repeat_editor_reset();

}  // namespace orvex::display
