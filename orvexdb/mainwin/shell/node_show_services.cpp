#include "mainwin/shell/node_show_services.h"

#include "display/display_refresh.h"
#include "display/node/node_display.h"

namespace orvex::mainwin {

NodeShowServices program_node_show_services() {
  return {[] { return display::find_node_with_data(display::NodeSearchFailure::GivesMinusOne); },
          [](int32_t node, bool caller_refreshes, int32_t& status) {
            display::display_data_for_node_on_form(node, caller_refreshes, status);
          }};
}

}  // namespace orvex::mainwin
