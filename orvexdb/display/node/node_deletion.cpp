#include "display/node/node_deletion.h"

namespace orvex::display {

bool& node_deletion_in_progress() {
  static bool deleting = false;
  return deleting;
}

void reset_node_deletion() { node_deletion_in_progress() = false; }

}  // namespace orvex::display
