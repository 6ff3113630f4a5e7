// What the start-up owns program-wide: the method-name tables, the pseudosection panel
// choices, the program's coordinate system, the recent databases, the version text and
// the line-statistics axes; and the services it calls that other areas install (the
// command line and the initial work state of other areas). The settings store is passed
// to what reads or writes it, so that tests record the writes or make a section fail.
#pragma once

#include "settings/application_keys.h"
#include "util/coordinate_system.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::mainwin {

inline constexpr std::string_view kUserApplication = kestrine::settings::viewer_application;
inline constexpr int32_t kRecentDatabases = 6;

// The per-user settings that the start-up, the open, the recent list and the exit read
// and write.
struct StartupSettings {
  // One value, "<no value>" when absent.
  std::function<std::string(std::string_view application, std::string_view section,
                            std::string_view name)>
      get;
  // Writes one value; the result is 0 when it was stored.
  std::function<int32_t(std::string_view application, std::string_view section,
                        std::string_view name, std::string_view value)>
      save;
};

// The program's settings store.
StartupSettings program_startup_settings();

struct StartupServices {
  // Runs the start-up command line; sets end_program when the line's work ends the
  // program. The window installs it (the line's commands run on the window); the
  // start-up fails that step when none is installed.
  std::function<void(std::string& command_line, bool& end_program)> run_command_line;
  // Other areas' initial work state, run after the shell's own.
  std::vector<std::function<void()>> initial_work_state;
};

struct StartupState {
  StartupServices services;
  // Filled only under the main executable name.
  std::array<std::string, 17> detrend_method_names;
  std::array<std::string, 17> telluric_method_names;
  // The colour index each pseudosection panel shows (the count is the display's
  // panel_count).
  std::array<int32_t, 33> panel_colour_sections{};
  util::CoordinateSystemRecord program_coordinate_system;
  // Entry 1 (the most recent) first.
  std::vector<std::string> recent_databases;
  // Major version, "." and the minor version as two digits.
  std::string version_text;
  // The line-statistics window's two axis choices, -1 when none.
  // The program runs under its main executable name.
  bool main_executable = false;
  // The command line's work ended the program, with this exit status (0 success).
  bool end_program = false;
  int32_t exit_status = 0;
};

StartupState& startup_state();
void reset_startup_state();
inline StartupServices& startup_services() { return startup_state().services; }

}  // namespace orvex::mainwin
