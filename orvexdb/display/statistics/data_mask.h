// The data-mask window without its widgets: the rule typed into its boxes, checked in a
// fixed order, and applied to the displayed readings and their working-copy rows, after
// which the main window writes the copy back and redraws.
#pragma once

#include "display/display_refresh.h"

#include <cstdint>
#include <string>
#include <utility>

namespace orvex::display {

// Sets (action 1) or clears (action 0) DataMask of the display's readings that the rule
// chooses, in the display and in the working copy, which is marked edited. A dipole
// size of 0 or below means every dipole; a depth of -1, a Vp or SD of 0 is not given.
// Clearing with nothing but a dipole size chooses every reading of that dipole whose
// mask is 0 or 1, or of any mask state when clear_all_states is set.
void assign_node_mask(int32_t& action, float& dipole_size, float& min_depth, float& max_depth,
                      float& min_vp, float& max_sd, bool clear_all_states = false);

struct DataMaskBoxes {
  std::string dipole_size{}, min_depth{}, max_depth{}, min_vp{}, max_sd{};
};

class DataMaskWindow {
 public:
  // The redraw after an applied rule: the display's own unless a test watches it.
  explicit DataMaskWindow(DisplayRedraw redraw = program_display_redraw())
      : redraw_(std::move(redraw)) {}

  DataMaskBoxes& boxes() { return boxes_; }
  // The boxes start empty each time the window opens.
  void load() { boxes_ = {}; }
  // "Clear Mask" (0) or "Apply Mask" (1): checks the boxes, applies the rule, has the
  // working copy written back and the display redrawn. False when a box was refused.
  bool apply(int32_t n);

 private:
  DataMaskBoxes boxes_;
  DisplayRedraw redraw_;
};

}  // namespace orvex::display
