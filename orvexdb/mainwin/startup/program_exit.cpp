#include "mainwin/startup/program_exit.h"

#include "commands/program_preferences_io.h"
#include "mainwin/startup/skipping_steps.h"
#include "mainwin/startup/startup_state.h"
#include "mainwin/preferences/stored_layout.h"

#include "dbmaint/survey/survey_open_close.h"
#include "display/display_state.h"
#include "processing/display_reset.h"
#include "util/runtime/debug_switch.h"
#include "util/runtime/support_libraries.h"
#include "util/util_state.h"

#include "debuglog/debug_log.h"
#include "gx/gx_session.h"

#include <algorithm>

namespace orvex::mainwin {

// The debug log writes nothing while it is off.
using kestrine::debuglog::write_debug_log;

namespace {

// The panels that exist on the window, whatever count the state holds.
int32_t panels_present() {
  return std::clamp(display::display_state().panel_count, 0, kPanelsOnWindow);
}

}  // namespace

void exit_Orvexdb(ShellWindow& window, int32_t& code,
                  const commands::SavePreferences& save_preferences,
                  const StartupSettings& settings) {
  const auto save = [&](std::string_view section, std::string_view name, const std::string& value) {
    settings.save(kLayoutApplication, section, name, value);
  };
  SkippingSteps step;
  step([&] {
    write_debug_log(1, "exit_Orvexdb close_db: " + std::to_string(code));
    dbmaint::close_db();
  });
  step([] {
    write_debug_log(1, "clear_database_form");
    processing::clear_database_form();
  });
  step([] {
    write_debug_log(1, "close_OASIS");
    kestrine::gx::close_OASIS();
  });
  step([&] {
    write_debug_log(1, "save the projection settings");
    const ProjectionTexts texts = projection_texts(startup_state().program_coordinate_system);
    save("Projection", "Name", texts.name);
    save("Projection", "Parameters1", texts.parameters1);
    save("Projection", "Parameters2", texts.parameters2);
  });
  step([&] {
    const std::array<float, 3> ratios{window.splitter_ratio(0), window.splitter_ratio(1),
                                      window.splitter_ratio(2)};
    save("FormSize", "Parameters",
         form_size_text(window.window_width(), window.window_height(), ratios,
                        window.panel_ratio_top(0), window.panel_ratio_left(0)));
  });
  step([&] {
    write_debug_log(1, "save the panel colour variable index values");
    std::array<int32_t, 33> shown{};
    const int32_t count = panels_present();
    for (int32_t p = 0; p < count; ++p)
      shown[static_cast<size_t>(p)] = window.panel_colour_section(p);
    save("PanelColorVariableDisplaySection", "Parameters",
         panel_colour_sections_text(count, shown));
  });
  step([&] {
    write_debug_log(1, "save the colour selection display mode flags");
    save("ColorVariableDisplayMode", "Flags",
         colour_display_modes_text(display::display_state().colour_section_display_mode));
  });
  step([&] {
    // The database is closed by now: the preferences reach the per-user settings only.
    write_debug_log(1, "save_current_program_settings");
    save_preferences();
  });
  if (code != 0 && !startup_state().main_executable) return;
  step([] {
    write_debug_log(1, "unload hinst_QeldistWin32");
    if (util::util_state().qelmath_module) util::free_qelmath();
  });
  step([&] { window.unload_other_windows(); });
  step([&] {
    write_debug_log(1, "terminate QelPseudosectionDisplay");
    for (int32_t p = 0; p < panels_present(); ++p) window.terminate_panel(p);
  });
  step([] { util::debug_at_program_exit(); });
  window.request_termination();
}

void menu_exit(ShellWindow& window) {
  int32_t code = 0;
  exit_Orvexdb(window, code);
}

}  // namespace orvex::mainwin
