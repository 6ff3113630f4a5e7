// Picking a survey-tree node in the node-selection dialog and, when the user typed a new
// child name, finding or creating that child under the picked node.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::processing {

// What the node-selection dialog leaves behind (kept between showings), and the hook
// that shows it. The dialog sets util_state().dialog_cancelled: -1 cancelled, 0 done.
struct NodeSelection {
  int32_t selected_parent_index = -1;
  std::string selected_parent_key;  // "ID_" followed by the picked node's ID
  std::string new_node_name;        // trimmed; empty when no child is wanted
  std::string new_node_description;
  int32_t new_node_use_data = 1;
  int32_t new_node_use_res = 1;
  int32_t new_node_use_ip = 1;
  // Shows the dialog modally; the window layer installs it. Without it the choice fails
  // as not installed (it is not a cancel).
  std::function<void()> show_dialog;
};

// Shows the dialog and returns the node to file readings or nodes under: the picked
// node, or its child of the typed name (found without regard to letter case, or added).
// -1 when the dialog was cancelled, or when require_new_child is 1 and no name was
// typed. On success the [Survey Structure] recordset stands on the returned node.
// Database errors go to the caller.
int32_t select_or_create_node(int32_t require_new_child);

// LineNumber of a new node: the number after a leading "LINE" (any case; a final S or W
// makes it negative, other letters are dropped; no number 0; nothing -99999); 0 for
// every other name.
float node_line_number(const std::string& name);

}  // namespace orvex::processing
