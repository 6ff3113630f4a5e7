#include "mainwin/startup/startup_sequence.h"

#include "commands/program_preferences_io.h"
#include "mainwin/em_import/emlayer_run_import.h"
#include "mainwin/startup/command_line.h"
#include "mainwin/startup/program_exit.h"
#include "mainwin/preferences/recent_databases.h"
#include "mainwin/startup/skipping_steps.h"
#include "mainwin/startup/startup_environment.h"
#include "mainwin/startup/startup_state.h"
#include "mainwin/startup/unattended_prompt.h"
#include "mainwin/preferences/stored_layout.h"

#include "db/survey_database.h"
#include "display/statistics/crossplot_state.h"
#include "display/display_state.h"
#include "processing/decay/decay_method_names.h"
#include "processing/processing_state.h"
#include "util/runtime/debug_switch.h"
#include "util/runtime/program_version.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "base/scoped_flag.h"
#include "debuglog/debug_log.h"
#include "paths/path_names.h"
#include "base/installed_slot.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace orvex::mainwin {

// The debug log writes nothing while it is off.
using kestrine::debuglog::write_debug_log;

namespace {

std::string layout_setting(const StartupSettings& settings, std::string_view section,
                           std::string_view name) {
  return settings.get(kLayoutApplication, section, name);
}

bool present(const std::string& text) { return !text.empty() && text != commands::kNoValue; }

template <size_t N>
void fill_names(std::array<std::string, 17>& names, const std::array<std::string_view, N>& from) {
  for (size_t i = 0; i < N; ++i) names[i] = from[i];
}

// A stored folder that begins with two separators names a network share: left alone.
bool network_path(std::string_view path) {
  return path.size() >= 2 && (path[0] == '\\' || path[0] == '/') &&
         (path[1] == '\\' || path[1] == '/');
}

void change_to_last_database_folder(const StartupSettings& settings) {
  std::string folder = settings.get(kUserApplication, "Project", "DatabasePath");
  write_debug_log(1, "DatabasePath " + folder);
  if (!present(folder)) return;
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  if (network_path(folder)) return;
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) std::filesystem::current_path(folder, ec);
}

void restore_window_layout(ShellWindow& window, const StoredLayout& layout) {
  if (layout.valid) {
    window.set_window_size(layout.width, layout.height);
    for (int32_t s = 0; s < 3; ++s)
      window.set_splitter_ratio(s, static_cast<float>(layout.splitter_ratios[s]));
  }
}

void show_panel_choices(ShellWindow& window, const StoredLayout& layout) {
  write_debug_log(1, "set the selected panel variables");
  display::DisplayState& display = display::display_state();
  display.active_panel_index = 0;
  const auto& sections = startup_state().panel_colour_sections;
  window.set_panel_colour_section(0, sections[0]);
  window.set_panel_colour_section(1, sections[1]);
  for (int32_t p = 0; p < display.panel_count; ++p) {
    if (panel_ratio_applies(layout.panel_ratio_top))
      window.set_panel_ratio_top(p, static_cast<float>(layout.panel_ratio_top));
    if (panel_ratio_applies(layout.panel_ratio_left))
      window.set_panel_ratio_left(p, static_cast<float>(layout.panel_ratio_left));
  }
}

void restore_program_projection(const StartupSettings& settings) {
  ProjectionTexts texts;
  texts.name = layout_setting(settings, "Projection", "Name");
  write_debug_log(1, "Projection: " + texts.name);
  // Only an absent name skips the parameters; an empty one is a name all the same.
  if (texts.name == commands::kNoValue) return;
  texts.parameters1 = layout_setting(settings, "Projection", "Parameters1");
  write_debug_log(1, "Projection parameters 1 " + texts.parameters1);
  texts.parameters2 = layout_setting(settings, "Projection", "Parameters2");
  write_debug_log(1, "Projection parameters 2 " + texts.parameters2);
  restore_projection(texts, startup_state().program_coordinate_system);
}

void run_command_line(std::string& command_line) {
  write_debug_log(1, "CommandLine: " + command_line);
  const kestrine::base::ScopedFlag running(util::util_state().startup_command_line_running);
  kestrine::base::installed(startup_services().run_command_line, "The command line's runner")(
      command_line, startup_state().end_program);
}

}  // namespace

bool is_main_executable(std::string_view executable_path) {
  return kestrine::paths::file_base_name(executable_path) == util::program_executable_name;
}

bool running_as_main_executable() { return startup_state().main_executable; }

void set_initial_work_state() {
  view::view_state().dot_size = 10;
  util::util_state().dialog_mode = -1;
  display::crossplot_state().left_quantity = -1;
  display::crossplot_state().right_quantity = -1;
  processing::processing_state().decay_matrix = {};
  processing::processing_state().current_stage_name.clear();
  for (const auto& owner : startup_services().initial_work_state) owner();
}

bool Form_Load(ShellWindow& window, StartupOptions options, const StartupSettings& settings) {
  SkippingSteps step;
  StartupState& state = startup_state();
  const bool main_name = is_main_executable(options.executable_path);
  state.main_executable = main_name;
  std::string& command_line = options.command_line;
  const util::ProgramVersion& version = util::program_version;
  // A line of keyword pairs runs without a user from the first step: not even the debug
  // log's "Debug started" may wait for an answer.
  std::optional<UnattendedPrompt> unattended;
  if (main_name && is_batch_command_line(command_line)) unattended.emplace();

  // 1 and 2: the word DEBUG switches the log on (main name only); the log is appended to.
  step([&] {
    util::debug_at_program_start(command_line, main_name, version);
    if (main_name) {
      fill_names(state.detrend_method_names, processing::kDetrendMethodNames);
      fill_names(state.telluric_method_names, processing::kTelluricMethodNames);
    }
  });
  // 3: the start panel.
  step([&] {
    window.show_start_panel();
    window.set_label(2, "");
    window.set_label(3, "");
    processing::processing_state().current_stage_name.clear();
  });
  // 4
  step([&] {
    view::view_state().dot_size = 10;
    util::util_state().dialog_mode = -1;
    display::crossplot_state().left_quantity = -1;
    display::crossplot_state().right_quantity = -1;
    write_debug_log(1, "Resize form");
  });
  // 5 and 6: the pseudosection panels' colour sections and display modes.
  step([&] {
    const std::string text =
        layout_setting(settings, "PanelColorVariableDisplaySection", "Parameters");
    restore_panel_colour_sections(text, display::display_state().panel_count,
                                  state.panel_colour_sections);
    write_debug_log(1, "get the selected panel variables: " + text);
  });
  step([&] {
    const std::string text = layout_setting(settings, "ColorVariableDisplayMode", "Flags");
    restore_colour_display_modes(text, display::display_state().colour_section_display_mode);
    write_debug_log(1, "get the colour selection display mode flags: " + text);
  });
  // 7
  step([&] { window.fit_outer_splitter(); });
  // 8: the window layout.
  StoredLayout layout;
  step([&] {
    const std::string text = layout_setting(settings, "FormSize", "Parameters");
    layout = parse_form_size(text);
    restore_window_layout(window, layout);
    write_debug_log(1, "get the form layout: " + text);
  });
  // 9: the panel ratios apply whether or not the rest of the layout was valid.
  step([&] { show_panel_choices(window, layout); });
  // 10
  step([&] {
    write_debug_log(1, "init_system");
    int32_t status = 0;
    Fennick_Init(status);
  });
  // 11
  step([&] { window.enable_create_database(); });
  // 12
  step([&] {
    const std::string minor = (version.minor < 10 ? "0" : "") + std::to_string(version.minor);
    state.version_text = std::to_string(version.major) + "." + minor;
    window.set_label(1, "Version " + state.version_text + "." + std::to_string(version.revision) +
                            " February 2023");
    window.set_label(2, "");
    window.set_label(3, "");
  });
  // 13: the stored user name (main name only).
  if (main_name)
    step([&] {
      const std::string name = settings.get(kUserApplication, "User", "Name");
      write_debug_log(1, "UserName " + name);
      if (present(name)) util::util_state().user_name = name;
    });
  // 14
  step([&] { load_recent_databases(window, settings); });
  // 15
  step([&] {
    write_debug_log(1, "read_program_preferences");
    commands::read_program_preferences();
  });
  // 16
  step([] { view::view_state().diagonal_highlight_mode = 0; });
  // 17
  step([&] { restore_program_projection(settings); });
  // 18
  step([&] { set_initial_work_state(); });
  // 19
  step([&] {
    write_debug_log(1, "Check commandLine");
    window.prepare_survey_tree();
  });
  // 20: the command line (main name only).
  if (main_name) step([&] { run_command_line(command_line); });
  // 21
  write_debug_log(1, "Done form load");
  if (!step.last_error().empty()) write_debug_log(1, "Error: " + step.last_error());
  // 22
  if (state.end_program) {
    if (unattended) unattended->keep_for_exit();
    Form_Unload(window, settings);
    return false;
  }
  // 23
  if (main_name && !db::survey_database().open)
    step([&] { change_to_last_database_folder(settings); });
  return true;
}

void Form_Unload(ShellWindow& window, const StartupSettings& settings) {
  int32_t code = 1;
  exit_Orvexdb(window, code, commands::program_save_preferences(), settings);
}

void menu_debug(ShellWindow& window) {
  window.set_debug_checked(util::debug_menu_clicked(util::program_version));
}

}  // namespace orvex::mainwin
