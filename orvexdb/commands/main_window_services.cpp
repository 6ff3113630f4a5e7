#include "commands/main_window_services.h"

#include "display/node/node_display_state.h"
#include "processing/processing_state.h"

namespace orvex::mainwin {

namespace {

MainWindowServices defaults() {
  MainWindowServices s;
  s.clear_site_map_drawn = [] { processing::processing_state().site_map.site_map_drawn = 0; };
  // The display area installs the redraw itself; until then nothing is redrawn.
  s.refresh_database_display = [](bool& flag) {
    if (auto& refresh = display::node_display_state().services.refresh_database_display)
      refresh(flag);
  };
  s.set_check_box = [](std::string_view, int32_t) {};
  return s;
}

}  // namespace

MainWindowServices& main_window_services() {
  static MainWindowServices services = defaults();
  return services;
}

void reset_main_window_services() { main_window_services() = defaults(); }

}  // namespace orvex::mainwin
