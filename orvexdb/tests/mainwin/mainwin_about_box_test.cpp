// The About box's work and the File menu's switches.
#include <gtest/gtest.h>

#include <fstream>

#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "util/runtime/support_libraries.h"
#include "util/runtime/program_folders.h"
#include "util/util_state.h"
#include "mainwin/shell/about_box.h"
#include "mainwin/shell/shell_switches.h"
#include "settings/registry.h"
#include "../support/settings_test_support.h"
#include "../support/survey_db_test_support.h"

namespace orvex::mainwin {
namespace {

namespace ks = kestrine::settings;

// Settings go to a config folder of the test's own.
class AboutBox : public util::testing::SettingsTest {
 protected:
  void TearDown() override {
    util::free_qelmath();
    SettingsTest::TearDown();
  }
  std::vector<std::string> shown() const { return prompt_->texts(); }
  void set_value(const char* key_path, const char* name, std::uint32_t type, std::string data) {
    ks::HKey key = 0;
    ASSERT_EQ(ks::reg_create_key(ks::HKEY_LOCAL_MACHINE, key_path, ks::KEY_ALL_ACCESS, key),
              ks::ERROR_SUCCESS);
    ASSERT_EQ(ks::reg_set_value(key, name, type, data), ks::ERROR_SUCCESS);
    ks::reg_close_key(key);
  }
  std::vector<std::string> started_;
  ProgramStarter starter(bool works = true) {
    return [this, works](const std::string& program) {
      started_.push_back(program);
      return works;
    };
  }
};

TEST_F(AboutBox, VersionLine) { EXPECT_EQ(about_version_line(), "Version 5.8.72"); }

TEST_F(AboutBox, FindFileShowsTheTrimmedPathOrNothing) {
  util::system_folders().program_folder =
      std::filesystem::path(QELMATH_SO_PATH).parent_path().string() + "/";
  ASSERT_NE(util::load_qelmath(), nullptr);
  const std::string folder = path("bin");
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/tool.sh") << "#!/bin/sh\n";
  const std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (folder + ":" + old_path).c_str(), 1);
  const std::string found = about_find_file("  tool.sh ");
  const std::string missing = about_find_file("no-such-tool.sh");
  const std::string blank = about_find_file("   ");
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(found, folder + "/tool.sh");
  EXPECT_EQ(missing, "");
  EXPECT_EQ(blank, "");
  EXPECT_TRUE(shown().empty());
}

TEST_F(AboutBox, FindFileWithoutTheLibrarySaysWhy) {
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  EXPECT_EQ(about_find_file("tool.sh"), "");
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].rfind("An error occurred while locating the file: ", 0), 0u);
}

TEST_F(AboutBox, KeyValuesOfTextNumberAndOtherTypes) {
  set_value("SOFTWARE\\Kestrine\\Probe", "Text", ks::REG_SZ, std::string("abc\0", 4));
  set_value("SOFTWARE\\Kestrine\\Probe", "Number", 4, std::string("\xfe\xff\xff\xff", 4));
  set_value("SOFTWARE\\Kestrine\\Probe", "Raw", ks::REG_BINARY, "xy");
  std::string v = "kept";
  EXPECT_EQ(GetKeyValue(ks::HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrine\\Probe", "Text", v), -1);
  EXPECT_EQ(v, "abc");
  EXPECT_EQ(GetKeyValue(ks::HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrine\\Probe", "Number", v), -1);
  EXPECT_EQ(v, "-2");
  v = "kept";
  EXPECT_EQ(GetKeyValue(ks::HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrine\\Probe", "Raw", v), -1);
  EXPECT_EQ(v, "kept");
  EXPECT_EQ(GetKeyValue(ks::HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrine\\Probe", "None", v), 0);
  EXPECT_EQ(v, "");
  v = "kept";
  EXPECT_EQ(GetKeyValue(ks::HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrine\\Absent", "Text", v), 0);
  EXPECT_EQ(v, "");
  EXPECT_EQ(ks::open_key_count(), 0u);
}

TEST_F(AboutBox, SystemInformationProgram) {
  const char* unavailable = "System Information Is Unavailable At This Time";
  // Neither setting: the message once, nothing started.
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  StartSysInfo(starter());
  EXPECT_TRUE(started_.empty());
  EXPECT_EQ(shown(), (std::vector<std::string>{unavailable}));

  // The folder setting without the program in it: the message again.
  set_value("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", ks::REG_SZ, path("tools"));
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  StartSysInfo(starter());
  EXPECT_TRUE(started_.empty());
  EXPECT_EQ(shown().size(), 2u);

  // The program in that folder starts.
  std::filesystem::create_directories(path("tools"));
  std::ofstream(path("tools/MSINFO32.EXE")) << "x";
  StartSysInfo(starter());
  EXPECT_EQ(started_, (std::vector<std::string>{path("tools/MSINFO32.EXE")}));

  // The program setting comes first; one that does not start gives the message.
  set_value("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", ks::REG_SZ, "/usr/bin/sysinfo");
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  StartSysInfo(starter(false));
  EXPECT_EQ(started_.back(), "/usr/bin/sysinfo");
  EXPECT_EQ(shown().size(), 3u);
}

class ShellSwitchesTest : public db::testing::SurveyDbTest {};

TEST_F(ShellSwitchesTest, ExplainAndProfileFlip) {
  EXPECT_FALSE(db::survey_database().explain);
  EXPECT_TRUE(menu_explain());
  EXPECT_TRUE(db::survey_database().explain);
  // While it is on, the plan of a selection query comes from the database layer.
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  const std::string plan =
      db::show_query_plan("SELECT * FROM [Survey Data Files] WHERE SurveyFile = 'a.bin'");
  EXPECT_NE(plan.find("Survey Data Files"), std::string::npos) << plan;
  EXPECT_FALSE(menu_explain());
  EXPECT_FALSE(db::survey_database().explain);
  EXPECT_TRUE(menu_profile());
  EXPECT_FALSE(menu_profile());
}

}  // namespace
}  // namespace orvex::mainwin
