// Checked only by the install-slot test as if it were a display-level file: its install
// function fills a slot of the display's own services with a display function, which the
// display calls directly; a fill inside a lambda and a fill of a lower layer's slot pass.
#include "display/node/node_display_state.h"
#include "processing/processing_state.h"

namespace orvex::display {

void install_probe_redraw() {
  processing::processing_state().display_array_resets.push_back(
      [] { node_display_state().services.highlight_node = nullptr; });
  NodeDisplayServices& services = node_display_state().services;
  services.generate_crossplot = [] {};
}

}  // namespace orvex::display
