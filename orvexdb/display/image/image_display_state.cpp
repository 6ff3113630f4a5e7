#include "display/image/image_display_state.h"

namespace orvex::display {

ImageDisplayState& image_display_state() {
  static ImageDisplayState state;
  return state;
}

void reset_image_display_state() { image_display_state() = ImageDisplayState{}; }

}  // namespace orvex::display
