// Services of the main window that other areas provide: the window calls them, and each
// providing area installs its own at start-up. Until then the defaults below stand.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace orvex::commands {

struct MainWindowServices {
  // Marks the site map as not drawn, so the next display draws it again.
  std::function<void()> clear_site_map_drawn;
  // The central redraw of the main window; the flag is handed on to the panels.
  std::function<void(bool& flag)> refresh_database_display;
  // Checks (1) or clears (0) a check box of the window by name, running its click
  // handler as a user's click would.
  std::function<void(std::string_view check_box, int32_t value)> set_check_box;
};

MainWindowServices& main_window_services();
// The defaults: the site map's flag is cleared in the processing state, and the redraw
// does nothing while no display is installed.
void reset_main_window_services();

}  // namespace orvex::commands
