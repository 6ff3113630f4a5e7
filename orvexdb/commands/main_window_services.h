// The main window's calls. The check boxes are the window's: it installs them, and a
// caller that finds them empty throws them as not installed. The redraw steps are the
// processing's and the display's own, a MainWindowDisplay passed to whoever redraws
// (program_main_window_display() by default).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace orvex::commands {

struct MainWindowServices {
  // Checks (1) or clears (0) a check box of the window by name, running its click
  // handler as a user's click would.
  std::function<void(std::string_view check_box, int32_t value)> set_check_box;
};

// What a caller names when it finds the check boxes empty.
inline constexpr const char* kCheckBoxes = "The main window's check boxes";

MainWindowServices& main_window_services();
// Sets the window's box through set_check_box; throws when the window installed none.
void set_check_box(std::string_view check_box, int32_t value);
// No check boxes.
void reset_main_window_services();

struct MainWindowDisplay {
  // Marks the site map as not drawn, so the next display draws it again.
  std::function<void()> clear_site_map_drawn;
  // The central redraw of the main window; the flag is handed on to the panels.
  std::function<void(bool& flag)> refresh_database_display;
};

// The site map's flag cleared in the processing state; the display's redraw.
MainWindowDisplay program_main_window_display();

}  // namespace orvex::commands
