// The main window's load and unload: the start-up steps with the main-name gating, a
// failing step skipped, the stored layout restored, the initial work state, and the exit
// saving exactly what the next start reads before it shuts the program down.
#include "mainwin/startup/program_exit.h"
#include "commands/main_window_services.h"
#include "commands/program_preferences_io.h"
#include "commands/shell_services.h"
#include "mainwin/startup/startup_sequence.h"
#include "mainwin/startup/startup_state.h"

#include "display/statistics/crossplot_state.h"
#include "display/display_state.h"
#include "processing/processing_state.h"
#include "settings/settings_store.h"
#include "../support/settings_test_support.h"
#include "../support/shell_window_double.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>

namespace orvex::mainwin {
namespace {

using testing::RecordedWindow;
namespace fs = std::filesystem;

constexpr const char* kMain = "/opt/kestrine/bin/Orvexdb";
constexpr const char* kOther = "/opt/kestrine/bin/orvexdb";

class StartupTest : public util::testing::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    fs::current_path(dir_);
    startup_services().run_command_line = [this](std::string& line, bool&) {
      command_lines_.push_back({line, util::util_state().startup_command_line_running});
    };
    // The window's option boxes, which the preferences set.
    commands::main_window_services().set_check_box = [](std::string_view, int32_t) {};
  }
  void TearDown() override {
    commands::reset_main_window_services();
    SettingsTest::TearDown();
  }
  void store(std::string_view application, std::string_view section, std::string_view name,
             std::string_view value) {
    int32_t status = 0;
    ASSERT_EQ(kestrine::settings::SaveSetting(0, application, section, name, value, status), 0);
  }
  std::string setting(std::string_view section, std::string_view name) {
    return kestrine::settings::GetSetting(0, "Vantorel\\Orvexbase", section, name, "<no value>");
  }
  // The start-up's own log in the current folder, without the entry numbers.
  std::vector<std::string> startup_log() const {
    std::vector<std::string> lines;
    std::istringstream in(read_file("orvexdb.debug"));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto colon = line.find(" : ");
      lines.push_back(colon == std::string::npos ? line : line.substr(colon + 3));
    }
    return lines;
  }
  bool in_log(const std::string& line) const {
    const auto lines = startup_log();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void store_user_folder_and_layout() {
    fs::create_directories(path("data"));
    store("Vantorel\\TarrowView", "User", "Name", "surveyor");
    store("Vantorel\\TarrowView", "Project", "DatabasePath", path("data"));
  }

  RecordedWindow window_;
  std::vector<std::pair<std::string, bool>> command_lines_;
};

TEST(MainExecutableName, IsTheExactBaseNameWithoutExtension) {
  const std::pair<const char*, bool> cases[] = {{"/opt/bin/Orvexdb", true},
                                                {"/opt/bin/Orvexdb.exe", true},
                                                {"Orvexdb", true},
                                                {"/opt/bin/orvexdb", false},
                                                {"/opt/bin/ORVEXDB", false},
                                                {"/opt/bin/Orvexdb2", false},
                                                {"/opt/Orvexdb/viewer", false},
                                                {"", false}};
  for (const auto& [path, main] : cases) EXPECT_EQ(is_main_executable(path), main) << path;
}

TEST_F(StartupTest, UnderTheMainNameTheCommandLineUserNameAndLastFolderTakePart) {
  store_user_folder_and_layout();
  write_file("orvexdb.debug", "1 : an earlier run\r\n");
  view::view_state().dot_size = 3;
  util::util_state().dialog_mode = 4;

  EXPECT_TRUE(Form_Load(window_, {kMain, "DEBUG /home/u/debug_runs/s.mdb"}));

  // Only the word DEBUG is taken out; the path keeps its letters. The hook runs in batch.
  ASSERT_EQ(command_lines_.size(), 1u);
  EXPECT_EQ(command_lines_[0].first, "/home/u/debug_runs/s.mdb");
  EXPECT_TRUE(command_lines_[0].second);
  EXPECT_FALSE(util::util_state().startup_command_line_running);
  EXPECT_EQ(kestrine::debuglog::debug_log_state().debug_level, 1);
  EXPECT_EQ(util::util_state().user_name, "surveyor");
  const StartupState& s = startup_state();
  EXPECT_EQ(s.detrend_method_names[0], "Baseline Average");
  EXPECT_EQ(s.detrend_method_names[8], "Middle and End of off-time spline");
  EXPECT_EQ(s.telluric_method_names[0], "Constant off-time base");
  EXPECT_EQ(s.telluric_method_names[4], "Zero off-time base");
  EXPECT_EQ(s.telluric_method_names[5], "");
  EXPECT_EQ(fs::current_path(), fs::path(path("data")));

  // The earlier log is appended to, and the first entry says where it goes.
  const auto log = startup_log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "an earlier run");
  EXPECT_EQ(log[1].rfind("Start Orvexdb 5.8.72 ", 0), 0u) << log[1];
  ASSERT_FALSE(prompt_->texts().empty());
  EXPECT_EQ(prompt_->texts()[0].rfind("Debug started: ", 0), 0u);
  for (const char* line :
       {"Resize form", "init_system", "UserName surveyor", "read_program_preferences",
        "Check commandLine", "CommandLine: /home/u/debug_runs/s.mdb", "Done form load"})
    EXPECT_TRUE(in_log(line)) << line;
  EXPECT_TRUE(in_log("DatabasePath " + path("data")));
  EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                           [](const std::string& l) { return l.rfind("Error: ", 0) == 0; }));

  EXPECT_TRUE(window_.start_panel && window_.outer_fitted && window_.create_enabled &&
              window_.tree_ready);
  EXPECT_EQ(window_.labels[0], "Orvex database");
  EXPECT_EQ(window_.labels[1], "Version 5.08.72 February 2023");
  EXPECT_EQ(window_.labels[2], "");
  EXPECT_EQ(window_.labels[3], "");
  EXPECT_EQ(s.version_text, "5.08");
  EXPECT_EQ(view::view_state().dot_size, 10);
  EXPECT_EQ(util::util_state().dialog_mode, -1);
  EXPECT_EQ(display::crossplot_state().left_quantity, -1);
  EXPECT_EQ(display::crossplot_state().right_quantity, -1);

  // The window's unload under the main name ends the program.
  Form_Unload(window_);
  EXPECT_TRUE(window_.terminated_program);
}

TEST_F(StartupTest, UnderAnotherNameNoneOfTheMainNameStepsRun) {
  store_user_folder_and_layout();
  EXPECT_TRUE(Form_Load(window_, {kOther, "DEBUG /data/s.mdb"}));
  EXPECT_TRUE(command_lines_.empty());
  EXPECT_EQ(kestrine::debuglog::debug_log_state().debug_level, 0);
  EXPECT_NE(util::util_state().user_name, "surveyor");
  EXPECT_EQ(startup_state().detrend_method_names[0], "");
  EXPECT_EQ(fs::current_path(), fs::path(dir_));
  EXPECT_TRUE(prompt_->shown().empty());
  // The rest of the start-up runs as usual.
  EXPECT_EQ(window_.labels[1], "Version 5.08.72 February 2023");
  EXPECT_TRUE(window_.tree_ready);

  Form_Unload(window_);
  EXPECT_FALSE(window_.terminated_program);
  EXPECT_TRUE(window_.terminated.empty());
}

TEST_F(StartupTest, AFailingSettingsSectionSkipsOnlyItsOwnStep) {
  store("Vantorel\\Orvexbase", "PanelColorVariableDisplaySection", "Parameters", "2,5,1");
  store("Vantorel\\Orvexbase", "FormSize", "Parameters", "16000;12000;.3;.6;.7;.4;.6");
  store("Vantorel\\Orvexbase", "Projection", "Name", "");
  store("Vantorel\\Orvexbase", "Projection", "Parameters1", " 3; 2; 1; 147; 0; -10; -20");
  store("Vantorel\\Orvexbase", "Projection", "Parameters2", " 400000; 100; .9996");
  StartupSettings settings = program_startup_settings();
  settings.get = [real = settings.get](std::string_view a, std::string_view section,
                                       std::string_view n) -> std::string {
    if (section == "FormSize") throw std::runtime_error("settings section unreadable");
    return real(a, section, n);
  };

  EXPECT_TRUE(Form_Load(window_, {kMain, "DEBUG"}, settings));
  EXPECT_EQ(window_.size_sets, 0);
  EXPECT_EQ(window_.ratio_sets, 0);
  // The steps before and after the failing one ran.
  EXPECT_EQ(window_.sections, (std::array<int32_t, 2>{5, 1}));
  const auto& p = startup_state().program_coordinate_system;
  EXPECT_EQ(p.name, "");
  EXPECT_EQ(p.ellipsoid, 3);
  EXPECT_EQ(p.central_meridian.value, 147);
  EXPECT_EQ(p.standard_parallel_2.value, -20);
  EXPECT_EQ(p.false_easting.value, 400000);
  // Parts the text lacks read as 0.
  EXPECT_EQ(p.zone_width, 0);
  EXPECT_EQ(p.zone_number, 0);
  EXPECT_EQ(window_.labels[1], "Version 5.08.72 February 2023");
  EXPECT_TRUE(window_.tree_ready);
  EXPECT_EQ(command_lines_.size(), 1u);
  const auto log = startup_log();
  const auto done = std::find(log.begin(), log.end(), "Done form load");
  ASSERT_NE(done, log.end());
  ASSERT_NE(done + 1, log.end());
  EXPECT_EQ(*(done + 1), "Error: settings section unreadable");
}

TEST_F(StartupTest, TheStoredLayoutAndPanelChoicesAreRestoredWhenValid) {
  struct Case {
    const char* form_size;
    const char* panels;
    bool sized;
    float top, left;
    std::array<int32_t, 2> sections;
  };
  const Case cases[] = {
      {"9000;9000;0.3;0.6;0.8;0.5;0.5", "2,5,1", true, 0.5f, 0.5f, {5, 1}},
      // A width or height that is not a number: panel ratios only.
      {"13000;x;0.3;0.6;0.8;0.4;0.6", "3,0,1", false, 0.4f, 0.6f, {0, 1}},
      // 0.95 invalidates the layout; a panel ratio of exactly 0.9 is not applied.
      {"13000;11000;0.3;0.95;0.8;0.9;0.2", "2,5,17", false, 0.33f, 0.2f, {0, 1}},
      // Panel counts beyond the window's two panels fall back to the two default panels.
      {"<no value>", "50,1,2,3", false, 0.33f, 0.33f, {0, 1}},
      {"", "-3", false, 0.33f, 0.33f, {0, 1}},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> values{{"FormSize", c.form_size},
                                              {"PanelColorVariableDisplaySection", c.panels}};
    StartupSettings settings = program_startup_settings();
    settings.get = [&values](std::string_view, std::string_view section, std::string_view) {
      const auto at = values.find(std::string(section));
      return at == values.end() ? std::string("<no value>") : at->second;
    };
    RecordedWindow window;
    window.ratio_top = {0.33f, 0.33f};
    window.ratio_left = {0.33f, 0.33f};
    Form_Load(window, {kOther, ""}, settings);
    SCOPED_TRACE(c.form_size);
    EXPECT_EQ(window.size_sets == 1, c.sized);
    if (c.sized) {
      EXPECT_EQ(window.width, 12000);
      EXPECT_EQ(window.height, 10000);
      EXPECT_EQ(window.ratios, (std::array<float, 3>{0.3f, 0.6f, 0.8f}));
    } else {
      EXPECT_EQ(window.ratio_sets, 0);
    }
    EXPECT_EQ(window.ratio_top, (std::array<float, 2>{c.top, c.top}));
    EXPECT_EQ(window.ratio_left, (std::array<float, 2>{c.left, c.left}));
    EXPECT_EQ(window.sections, c.sections);
    EXPECT_EQ(display::display_state().panel_count, 2);
  }
}

TEST_F(StartupTest, InitialWorkStateIsSetBeforeTheCommandLineRuns) {
  std::vector<std::string> order;
  startup_services().initial_work_state.push_back([&] { order.push_back("reader state"); });
  startup_services().run_command_line = [&](std::string&, bool&) {
    order.push_back("command line");
  };
  processing::processing_state().decay_matrix.resize(12);
  processing::processing_state().current_stage_name = "Importing";
  display::crossplot_state().left_quantity = 2;
  display::crossplot_state().right_quantity = 3;
  Form_Load(window_, {kMain, ""});
  EXPECT_EQ(order, (std::vector<std::string>{"reader state", "command line"}));
  EXPECT_EQ(processing::processing_state().decay_matrix.windows(), 0);
  EXPECT_EQ(processing::processing_state().current_stage_name, "");
  EXPECT_EQ(display::crossplot_state().left_quantity, -1);
  EXPECT_EQ(display::crossplot_state().right_quantity, -1);
}

// No runner installed: the command-line step fails and says so in the log; the load
// still ends.
TEST_F(StartupTest, ACommandLineWithoutItsRunnerFailsItsStep) {
  startup_services().run_command_line = nullptr;
  EXPECT_TRUE(Form_Load(window_, {kMain, "DEBUG"}));
  EXPECT_TRUE(in_log("Error: The command line's runner is not installed"));
}

TEST_F(StartupTest, AWorkThatEndsTheProgramRunsTheExitInsideTheLoad) {
  // The program's own preference save runs: the preferences reach the settings.
  const auto saved_mx_times = [] {
    return kestrine::settings::GetSetting(0, commands::kPreferencesApplication,
                                          commands::kPreferencesSection, "MxTimes", "<no value>");
  };
  ASSERT_EQ(saved_mx_times(), "<no value>");
  startup_services().run_command_line = [](std::string&, bool& end_program) { end_program = true; };
  EXPECT_FALSE(Form_Load(window_, {kMain, "UPDATE=x.mdb"}));
  EXPECT_EQ(saved_mx_times(), "590; 1450");  // the defaults the load read
  EXPECT_TRUE(window_.terminated_program);
}

// DEBUG with keyword pairs: the run is unattended from the first step, so the log's
// "Debug started" goes to the error stream and the log, not to a box waiting for an
// answer; the window's prompt comes back for a line that leaves the program open, and
// the exit of one that ends it asks nobody either.
TEST_F(StartupTest, DebugWithABatchLineWaitsForNobody) {
  for (const bool ends : {false, true}) {
    SCOPED_TRACE(ends ? "ends the program" : "leaves it open");
    prompt_->clear();
    startup_services().run_command_line = [ends](std::string&, bool& end_program) {
      end_program = ends;
    };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Form_Load(window_, {kMain, "DEBUG UPDATE=" + path("s.mdb")}), !ends);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(prompt_->texts().empty()) << prompt_->texts().front();
    EXPECT_NE(errors.find("Debug started: "), std::string::npos) << errors;
    EXPECT_TRUE(in_log("Batch message: Debug started: " + path("orvexdb.debug")));
    EXPECT_EQ(&kestrine::prompt::current_prompt() == prompt_.get(), !ends);
    kestrine::prompt::install_prompt(prompt_);
    kestrine::debuglog::debug_log_state().debug_level = 0;
    kestrine::debuglog::debug_log_state().debug_entry_count = 0;
  }
}

TEST_F(StartupTest, TheDebugMenuSwitchesTheLogAndTicksTheItem) {
  menu_debug(window_);
  EXPECT_TRUE(window_.debug_checked);
  EXPECT_EQ(kestrine::debuglog::debug_log_state().debug_level, 1);
  const auto log = read_file("orvexdb.debug");
  EXPECT_NE(log.substr(0, log.find('\n')).find("Debug for "), std::string::npos);
  EXPECT_TRUE(in_log("Locale Decimal: ."));
  EXPECT_TRUE(in_log("Locale Comma: ,"));
  menu_debug(window_);
  EXPECT_FALSE(window_.debug_checked);
  EXPECT_EQ(kestrine::debuglog::debug_log_state().debug_level, 0);
  EXPECT_EQ(prompt_->texts().back().rfind("Debug stopped. File is: ", 0), 0u);
}

class ExitTest : public StartupTest {};

TEST_F(ExitTest, SavesExactlyWhatTheNextStartReads) {
  int32_t saves = 0;
  StartupSettings settings = program_startup_settings();
  settings.save = [&saves, real = settings.save](auto a, auto s, auto n, auto v) {
    ++saves;
    return real(a, s, n, v);
  };
  bool preferences_saved = false;
  const commands::SavePreferences save = [&] { preferences_saved = true; };
  window_.width = 16000;
  window_.height = 12000;
  window_.ratios = {0.3f, 0.6f, 0.7f};
  window_.sections = {5, 1};
  window_.ratio_top = {0.4f, 0.4f};
  window_.ratio_left = {0.6f, 0.6f};
  display::display_state().panel_count = 2;
  auto& modes = display::display_state().colour_section_display_mode;
  modes.fill(0);
  modes[32] = 1;  // the last section is stored as well
  auto& projection = startup_state().program_coordinate_system;
  projection.name = " UTM 55 ";
  projection.ellipsoid = 3;
  projection.central_meridian.value = 147;
  projection.zone_number = 55;

  int32_t code = 1;
  exit_Orvexdb(window_, code, save, settings);
  EXPECT_EQ(saves, 6);
  EXPECT_TRUE(preferences_saved);
  EXPECT_FALSE(window_.terminated_program);
  EXPECT_EQ(setting("PanelColorVariableDisplaySection", "Parameters"), "2,5,1");
  EXPECT_EQ(setting("ColorVariableDisplayMode", "Flags"), std::string(32, '0') + "1");
  EXPECT_EQ(setting("FormSize", "Parameters"), "16000; 12000; .3; .6; .7; .4; .6");
  EXPECT_EQ(setting("Projection", "Name"), "UTM 55");

  startup_state().program_coordinate_system = {};
  modes.fill(0);
  RecordedWindow next;
  Form_Load(next, {kOther, ""});
  EXPECT_EQ(modes[32], 1) << "the last section's grid choice comes back";
  EXPECT_EQ(next.width, 16000);
  EXPECT_EQ(next.height, 12000);
  EXPECT_EQ(next.ratios, window_.ratios);
  EXPECT_EQ(next.sections, window_.sections);
  EXPECT_EQ(next.ratio_top, window_.ratio_top);
  EXPECT_EQ(next.ratio_left, window_.ratio_left);
  EXPECT_EQ(projection.name, "UTM 55");
  EXPECT_EQ(projection.ellipsoid, 3);
  EXPECT_EQ(projection.central_meridian.value, 147);
  EXPECT_EQ(projection.zone_number, 55);
}

TEST_F(ExitTest, FileExitOrTheMainNameShutsTheProgramDown) {
  struct Case {
    int32_t code;
    bool main;
    int32_t panel_count;
    bool shut_down;
    const char* panels_text;
  };
  const Case cases[] = {
      {0, false, 2, true, "2,5,1"},
      {1, true, 2, true, "2,5,1"},
      {1, false, 2, false, "2,5,1"},
      // A count past the window's panels reaches only the panels there are.
      {0, false, 50, true, "2,5,1"},
  };
  // The log's first entry, which announces the log, is behind us.
  log_on();
  kestrine::debuglog::debug_log_state().debug_log_path = path("exit.log");
  kestrine::debuglog::write_debug_log(1, "before the exits");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.main ? " main" : " other"));
    std::map<std::string, std::string> saved;
    StartupSettings settings = program_startup_settings();
    settings.save = [&saved](auto, auto section, auto name, auto value) {
      saved[std::string(section) + "/" + std::string(name)] = std::string(value);
      return 0;
    };
    log_on();
    kestrine::debuglog::debug_log_state().debug_log_path = path("exit.log");
    startup_state().main_executable = c.main;
    display::display_state().panel_count = c.panel_count;
    RecordedWindow window;
    window.sections = {5, 1};
    prompt_->clear();

    int32_t code = c.code;
    exit_Orvexdb(
        window, code, [] {}, settings);
    EXPECT_EQ(saved.size(), 6u);
    EXPECT_EQ(saved["PanelColorVariableDisplaySection/Parameters"], c.panels_text);
    EXPECT_EQ(window.terminated_program, c.shut_down);
    EXPECT_EQ(window.others_unloaded, c.shut_down);
    const std::vector<int32_t> terminated =
        c.shut_down ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{};
    EXPECT_EQ(window.terminated, terminated);
    EXPECT_EQ(kestrine::debuglog::debug_log_state().debug_level, c.shut_down ? 0 : 1);
    const std::vector<std::string> shown =
        c.shut_down ? std::vector<std::string>{"Debug stopped. File is: " + path("exit.log")}
                    : std::vector<std::string>{};
    EXPECT_EQ(prompt_->texts(), shown);
  }
  std::vector<std::string> lines;
  std::istringstream in(read_file("exit.log"));
  for (std::string line; std::getline(in, line);)
    if (auto at = line.find(" : "); at != std::string::npos) {
      if (line.back() == '\r') line.pop_back();
      lines.push_back(line.substr(at + 3));
    }
  const std::vector<std::string> first_exit{"exit_Orvexdb close_db: 0",
                                            "clear_database_form",
                                            "close_OASIS",
                                            "save the projection settings",
                                            "save the panel colour variable index values",
                                            "save the colour selection display mode flags",
                                            "save_current_program_settings",
                                            "unload hinst_QeldistWin32",
                                            "terminate QelPseudosectionDisplay",
                                            "Debug Off"};
  ASSERT_GT(lines.size(), first_exit.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 1 + first_exit.size()),
            first_exit);
}

}  // namespace
}  // namespace orvex::mainwin
