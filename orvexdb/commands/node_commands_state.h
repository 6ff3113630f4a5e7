// Program-wide state of the node commands of the main window (the recomputation engine,
// dipole summing, the Recalculate menu and the default errors): the survey tree they
// walk, the summing inputs and results, the EM merge windows, and the window services
// they call around their work. Reached through node_commands_state();
// reset_node_commands_state() starts afresh.
#pragma once

#include "commands/node_tree_walk.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvex::mainwin {

struct NodeCommandServices {
  // Shows the node again after a bulk change: saves the display selections, reloads the
  // node (current_node set to -1 first), puts the selections back and redraws. Installed
  // with the real sequence; tests record it.
  std::function<void(int32_t node)> redisplay_node;
  // Shows the node again without the selection save and restore (the EM path and the
  // default errors).
  std::function<void(int32_t node)> reload_node;
  // Marks pseudosection panel `panel` (from 0) for a full rebuild of its pictures.
  std::function<void(int32_t panel)> invalidate_panel;
  // Recomputes the electrode locations, plot points and pseudodepths of every reading.
  std::function<void()> update_plot_points;
  // Recounts the readings of every survey node.
  std::function<void()> update_node_data_counts;
  // Shows the modeless data-mask window ("Mask Data for Export"); installed by the window.
  std::function<void()> show_data_mask_window;
};

struct NodeCommandsState {
  // The window's survey tree (installed by the window).
  const SurveyTreeView* tree = nullptr;
  NodeCommandServices services;
  // Dipole summing: the counts entered (each above 1), the sums stored by the last run,
  // and the "Summed Dipoles" files that are never summed again.
  std::vector<float> summing_dipole_counts;
  int32_t sum_count = 0;
  std::vector<int32_t> excluded_file_ids;
};

NodeCommandsState& node_commands_state();
void reset_node_commands_state();

}  // namespace orvex::mainwin
