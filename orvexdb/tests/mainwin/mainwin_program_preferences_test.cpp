// Reading and saving the program preferences over scratch settings and a scratch table
// of display settings: defaults, the database's precedence, the kept rows, the value
// rules, the exact stored texts and the six check boxes.
#include "commands/program_preferences_io.h"

#include "base/text.h"
#include "commands/main_window_services.h"
#include "db/survey_database.h"
#include "export/error_definitions.h"
#include "import/import_state.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"
#include "../support/settings_test_support.h"
#include "util/runtime/program_preferences.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace orvex::mainwin {
namespace {

namespace settings = kestrine::settings;
using kestrine::dao::Value;

class ProgramPreferencesTest : public util::testing::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    commands::main_window_services().set_check_box = [this](std::string_view box, int32_t v) {
      boxes[std::string(box)] = v;
    };
  }
  void TearDown() override {
    db::reset_survey_database();
    commands::reset_main_window_services();
    SettingsTest::TearDown();
  }
  void put_setting(const std::string& name, const std::string& value) {
    int32_t status = 0;
    ASSERT_EQ(settings::SaveSetting(settings::settings_choice().settings_use_vba,
                                    commands::kPreferencesApplication,
                                    commands::kPreferencesSection, name, value, status),
              0);
  }
  std::string setting(const std::string& name) {
    return settings::GetSetting(settings::settings_choice().settings_use_vba,
                                commands::kPreferencesApplication, commands::kPreferencesSection,
                                name, commands::kNoValue);
  }
  // An open database holding only the display settings table, with these rows.
  void open_database(const std::map<std::string, std::string>& rows) {
    db::SurveyDatabase& s = db::survey_database();
    s.database = kestrine::dao::Database::Create(path("prefs" + std::to_string(++files_) + ".mdb"));
    s.database.Execute(
        "CREATE TABLE [Database Display Settings] (Name TEXT(255), Setting TEXT(255))");
    for (const auto& [name, value] : rows)
      s.database.Execute("INSERT INTO [Database Display Settings] (Name, Setting) VALUES (?, ?)",
                         {Value(name), Value(value)});
    s.display_settings.rs = s.database.OpenRecordset("Database Display Settings",
                                                     kestrine::dao::RecordsetType::Dynaset);
    s.display_settings.open = true;
    s.open = true;
  }
  std::string table_setting(const std::string& name) {
    return commands::get_database_setting(&db::survey_database().display_settings.rs, name,
                                          commands::kNoValue);
  }
  util::ProgramPreferences& prefs() { return util::program_preferences(); }

  std::map<std::string, int32_t> boxes;
  int files_ = 0;
};

TEST_F(ProgramPreferencesTest, NoDatabaseReadsTheSettingsButNotTheElevationRows) {
  put_setting("PlotXRange", " 10; 500");
  put_setting("DefaultElevation", " 250");
  put_setting("UseDefaultElevation", " 0");
  put_setting("ElevationInterpolation", " 2");
  put_setting("GeosoftCurrentPrefix", "Tx");
  commands::read_program_preferences();
  EXPECT_EQ(prefs().ip_graph_min_time, 10);
  EXPECT_EQ(prefs().ip_graph_max_time, 500);
  EXPECT_EQ(prefs().DefaultElevation, 0);
  EXPECT_EQ(prefs().ElevationInterpolation, 0);
  EXPECT_EQ(prefs().UseDefaultElevation, 1);
  EXPECT_EQ(prefs().geosoft_current_prefix, "Tx");
  EXPECT_EQ(prefs().geosoft_potential_prefix, "P");
}

TEST_F(ProgramPreferencesTest, DatabaseRowsWinAndAreNotFilledFromTheSettings) {
  put_setting("PlotXRange", " 10; 500");
  put_setting("PlotpointConvention", " 3");
  put_setting("GeosoftCurrentPrefix", "Tx");
  put_setting("GeosoftPotentialPrefix", "Rx");
  open_database(
      {{"PlotXRange", " 100; 50"}, {"GeosoftPotentialPrefix", "E"}, {"DefaultElevation", " 12.5"}});
  commands::read_program_preferences();
  // The database's unordered pair is ignored; the settings' pair is not consulted.
  EXPECT_EQ(prefs().ip_graph_min_time, 0);
  EXPECT_EQ(prefs().ip_graph_max_time, 2000);
  // A convention above 1 counts only from the database.
  EXPECT_EQ(prefs().plotpoint_convention, 0);
  EXPECT_EQ(prefs().geosoft_current_prefix, "Tx");
  EXPECT_EQ(prefs().geosoft_potential_prefix, "E");
  EXPECT_EQ(prefs().DefaultElevation, 12.5f);
  db::reset_survey_database();
  open_database({{"PlotpointConvention", " 3"}});
  commands::read_program_preferences();
  EXPECT_EQ(prefs().plotpoint_convention, 3);
}

TEST_F(ProgramPreferencesTest, ValueRulesOfTheKinds) {
  struct Case {
    const char* name;
    const char* stored;
    std::function<bool(const util::ProgramPreferences&)> holds;
  };
  const Case cases[] = {
      {"DisplayRaw", "7", [](auto& p) { return p.display_raw_decay == 1; }},
      {"DisplayRaw", "-2", [](auto& p) { return p.display_raw_decay == 0; }},
      {"VpError", " 5; .1",
       [](auto& p) { return p.vp_error_percent == 5 && p.vp_error_floor == 0.1f; }},
      {"VpError", " 0; 0",
       [](auto& p) { return p.vp_error_percent == 5 && p.vp_error_floor == 1; }},
      {"MxError", "3", [](auto& p) { return p.mx_error_percent == 5 && p.mx_error_floor == 1; }},
      {"PlotXType", " 0; .5",
       [](auto& p) { return p.em_graph_log_x == 0 && p.em_graph_log_x_cutoff == 0.5f; }},
      {"ResRange", " 1; 1000",
       [](auto& p) {
         return p.colour_ranges[1] == std::pair{1.0, 1000.0};
       }},
      {"TEMSEMThreshold", "-1", [](auto& p) { return p.TEMSEMThreshold == 0.0025f; }},
      {"ResErrorMethod", " 1;0", [](auto& p) { return p.res_error_method == 1; }},
      {"PlotChannels", " 2; 9",
       [](auto& p) { return p.decay_plot_first_channel == 2 && p.decay_plot_last_channel == 9; }},
      {"DisplayAverage", "0", [](auto& p) { return p.display_average == 0; }},
  };
  for (const auto& c : cases) {
    util::reset_program_preferences();
    db::reset_survey_database();
    open_database({{c.name, c.stored}});
    commands::read_program_preferences();
    EXPECT_TRUE(c.holds(prefs())) << c.name << " = \"" << c.stored << "\"";
  }
}

TEST_F(ProgramPreferencesTest, TemChannelsSetTheMergeOnlyWithThreeParts) {
  commands::read_program_preferences();  // defaults 26, 15, 5
  import::import_state().tem_merge_marker = {3.5, 2, 5};
  put_setting("TEMChannels", "20;12");
  commands::read_program_preferences();
  EXPECT_EQ(prefs().sem_delay_window, 20);
  EXPECT_EQ(prefs().tem_merge_centre_window, 15);
  EXPECT_EQ(import::import_state().tem_merge_marker.centre_time, 3.5);
  EXPECT_EQ(import::import_state().tem_merge_marker.taper_end, 5);
  put_setting("TEMChannels", "20;12;4");
  commands::read_program_preferences();
  EXPECT_EQ(prefs().tem_merge_centre_window, 12);
  EXPECT_EQ(prefs().tem_merge_taper_width, 4);
  EXPECT_EQ(import::import_state().tem_merge_marker.centre_time, -1);
  EXPECT_EQ(import::import_state().tem_merge_marker.taper_start, 0);
  EXPECT_EQ(import::import_state().tem_merge_marker.taper_end, 0);
}

TEST_F(ProgramPreferencesTest, KeptRowsCarryTheirValuesOver) {
  prefs().DisplayLogRes = 1;
  prefs().colour_ranges[5] = {2, 40};
  commands::read_program_preferences();
  EXPECT_EQ(prefs().DisplayLogRes, 1);
  EXPECT_EQ(prefs().colour_ranges[5], (std::pair{2.0, 40.0}));
  prefs().show_skipped_readings = 1;
  commands::read_program_preferences();  // not kept: back to its default
  EXPECT_EQ(prefs().show_skipped_readings, 0);
}

TEST_F(ProgramPreferencesTest, SetsTheSixCheckBoxes) {
  put_setting("PlotSkipped", "1");
  put_setting("HidePlotpoints", " 1");
  commands::read_program_preferences();
  EXPECT_EQ(boxes, (std::map<std::string, int32_t>{{"Check_auto_scale", 0},
                                                   {"Check_average", 1},
                                                   {"Check_display_markers", 0},
                                                   {"Check_display_raw_data", 0},
                                                   {"Check_hide_plotpoints", 1},
                                                   {"Check_show_all", 1}}));
}

TEST_F(ProgramPreferencesTest, SavesExactTextsToBothStores) {
  commands::read_program_preferences();
  open_database({});
  ASSERT_EQ(commands::save_current_program_settings(), 0);
  EXPECT_EQ(commands::preference_names().size(), 46u);
  const std::pair<const char*, const char*> settings_texts[] = {
      {"PlotXRange", " 0; 2000"},    {"MxTimes", " 590; 1450"},  {"TEMSEMThreshold", " .0025"},
      {"TEMChannels", " 26; 15; 5"}, {"ResErrorMethod", " 0;0"}, {"PlotSkipped", "0"},
      {"DisplayAverage", " 1"},      {"VpError", " 5; 1"},       {"DisplayResAsConductivitiy", "0"},
      {"GeosoftCurrentPrefix", "C"},
  };
  for (const auto& [name, text] : settings_texts) {
    // The settings layer gives values back without their outer blanks.
    EXPECT_EQ(setting(name), kestrine::base::trim_blanks(text)) << name;
    EXPECT_EQ(table_setting(name), std::string(name) == "DisplayAverage" ? "1" : text) << name;
  }
  for (const auto& name : commands::preference_names())
    EXPECT_NE(table_setting(name), commands::kNoValue) << name;
  prefs().res_error_method = 1;
  commands::save_current_program_settings();
  EXPECT_EQ(table_setting("ResErrorMethod"), " 1;0");
}

TEST_F(ProgramPreferencesTest, ErrorTermsAcceptedByADialogAreTheOnesSaved) {
  commands::read_program_preferences();
  output::ErrorControls c;
  c.resistivity_chosen = true;
  c.res_percent = "4", c.res_floor = "-2";
  c.mx_percent = "3", c.mx_floor = "1";
  const std::optional<output::OutputErrorTerms> terms =
      output::checked_error_terms(c, nullptr, output::error_terms_of(prefs()));
  ASSERT_TRUE(terms);
  output::keep_error_terms(*terms, prefs());
  EXPECT_EQ(commands::save_current_program_settings(), 0);
  EXPECT_EQ(setting("ResErrorMethod"), "1;0");
  EXPECT_EQ(setting("ResError"), "4; 2");
  EXPECT_EQ(setting("MxError"), "3; 1");
}

TEST_F(ProgramPreferencesTest, WithoutADatabaseOnlyTheSettingsAreWritten) {
  EXPECT_EQ(commands::save_current_program_settings(), 0);
  EXPECT_EQ(setting("MxTimes"), "590; 1450");
  EXPECT_FALSE(commands::put_database_setting(nullptr, "MxTimes", "1"));
  EXPECT_EQ(commands::get_database_setting(nullptr, "MxTimes", "dflt"), "dflt");
}

// A store that cannot be written makes the save fail rather than pass for done.
TEST_F(ProgramPreferencesTest, AnUnwritableStoreFailsTheSave) {
  write_file("not-a-folder", "x");
  ::setenv("XDG_CONFIG_HOME", path("not-a-folder/config").c_str(), 1);
  EXPECT_NE(commands::save_current_program_settings(), 0);
}

}  // namespace
}  // namespace orvex::mainwin
