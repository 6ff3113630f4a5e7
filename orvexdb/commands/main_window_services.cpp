#include "commands/main_window_services.h"

#include "base/installed_slot.h"

#include "display/display_refresh.h"
#include "processing/processing_state.h"

namespace orvex::commands {

namespace {

void refresh_display(bool& flag) { display::refresh_database_display(flag); }

}  // namespace

MainWindowServices& main_window_services() {
  static MainWindowServices services;
  return services;
}

void set_check_box(std::string_view check_box, int32_t value) {
  kestrine::base::installed(main_window_services().set_check_box, kCheckBoxes)(check_box, value);
}

void reset_main_window_services() { main_window_services() = {}; }

MainWindowDisplay program_main_window_display() {
  MainWindowDisplay d;
  d.clear_site_map_drawn = [] { processing::processing_state().site_map.site_map_drawn = 0; };
  d.refresh_database_display = refresh_display;
  return d;
}

}  // namespace orvex::commands
