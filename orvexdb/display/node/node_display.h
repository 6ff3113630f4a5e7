// Showing a survey node: the node frame, the working copy of its readings, its counts
// and data files, its selection lists and display data, and the panels.
#pragma once

#include "display/display_refresh.h"

#include <cstdint>
#include <string>

namespace orvex::display {

// Shows the tree node `node_index` (from 1; 1 the root). Does nothing for the node on
// display or while a node is being shown. With caller_refreshes the caller puts the
// saved selections back and refreshes; otherwise this does. status is written by the
// plot-point stage only.
// It redraws through `redraw`.
void display_data_for_node_on_form(int32_t node_index, bool caller_refreshes, int32_t& status,
                                   const DisplayRedraw& redraw = program_display_redraw());

// The [Survey Structure] ID of the node on display; 0 when none is (no tree, or no node
// shown since the tree was last built).
int32_t displayed_node_id();

// The statements that count a node's readings and list its files: over the working
// copy for a node without descendants, else over the stored readings of the subtree
// (`ids`, `count` as collect_child_node_ids gives them; none for the root, index 1).
struct NodeQueries {
  bool one_node = false;
  std::string count, skipped, files;
};
NodeQueries node_queries(int32_t node_index, const std::string& ids, int32_t count);

// The fixed entries of the view, coordinate, plot and diagonal-highlight lists.
void initialise_display_controls();

}  // namespace orvex::display
