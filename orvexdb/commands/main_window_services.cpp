#include "commands/main_window_services.h"

#include "display/display_refresh.h"
#include "processing/processing_state.h"

namespace orvex::commands {

namespace {

MainWindowServices defaults() {
  MainWindowServices s;
  s.clear_site_map_drawn = [] { processing::processing_state().site_map.site_map_drawn = 0; };
  s.refresh_database_display = [](bool& flag) { display::refresh_database_display(flag); };
  s.set_check_box = [](std::string_view, int32_t) {};
  return s;
}

}  // namespace

MainWindowServices& main_window_services() {
  static MainWindowServices services = defaults();
  return services;
}

void reset_main_window_services() { main_window_services() = defaults(); }

}  // namespace orvex::commands
