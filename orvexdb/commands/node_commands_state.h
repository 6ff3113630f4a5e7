// Program-wide state of the node commands of the main window (the recomputation engine,
// dipole summing, the Recalculate menu and the default errors): the survey tree they
// walk, the window's calls they make, and the summing inputs and results. Reached through
// node_commands_state(); reset_node_commands_state() starts afresh. The display and
// processing routines they call around their work are passed to them as
// NodeCommandServices.
#pragma once

#include "commands/node_tree_walk.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvex::commands {

struct NodeCommandServices {
  // Shows the node again after a bulk change: saves the display selections, reloads the
  // node (current_node set to -1 first), puts the selections back and redraws.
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
};

// The display's and processing's own routines.
NodeCommandServices program_node_command_services();

// The calls the commands make into the window, installed by the window. One found empty
// is thrown as not installed, never skipped.
struct NodeCommandWindow {
  // Shows the modeless data-mask window ("Mask Data for Export").
  std::function<void()> show_data_mask_window;
  // Pops up the named window menu ("Current Node" or "Current File") at the pointer.
  std::function<void(const std::string& menu)> popup_menu;
};

struct NodeCommandsState {
  // The window's survey tree (installed by the window).
  const SurveyTreeView* tree = nullptr;
  NodeCommandWindow window;
  // Dipole summing: the counts entered (each above 1), the sums stored by the last run,
  // and the "Summed Dipoles" files that are never summed again.
  std::vector<float> summing_dipole_counts;
  int32_t sum_count = 0;
  std::vector<int32_t> excluded_file_ids;
};

NodeCommandsState& node_commands_state();
void reset_node_commands_state();

}  // namespace orvex::commands
