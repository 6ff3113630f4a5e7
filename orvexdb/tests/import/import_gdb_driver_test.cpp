// A Geosoft database taken through the import driver with the program's own readers: the
// login from the settings, the driver's messages, and a scan and an import of the same
// database storing what the scan counted; the shipped GX reports itself not installed.
#include "gdb_reader_test_support.h"

#include "import/driver/import_driver.h"

#include "settings/application_keys.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

class GdbDriverTest : public GdbReaderTest {
 protected:
  void SetUp() override {
    GdbReaderTest::SetUp();
    save_login("SUPER", "");
  }
  static void save_login(const std::string& user, const std::string& password) {
    namespace settings = kestrine::settings;
    const int32_t store = settings::settings_choice().settings_use_vba;
    int32_t status = 0;
    settings::SaveSetting(store, settings::company_application, "GeosoftDatabase", "User", user,
                          status);
    settings::SaveSetting(store, settings::company_application, "GeosoftDatabase", "Password",
                          password, status);
  }
  // The field list as the import window takes it from the open database.
  void take_field_list() {
    int32_t status = 0;
    open_geosoft_database(path("survey.gdb"), status);
    ASSERT_EQ(status, 0);
    import_state().import_field_list.source_type = util::field_source_geosoft;
    util::get_field_list(import_state().import_field_list);
    close_geosoft_database();
    gx_->opened.clear();
  }
  int32_t run(int32_t action, int32_t owner) {
    // The one window the columns give is the import's Mx window, a set the survey does
    // not hold yet: its name is asked for.
    prompt_->queue_input("Mx window");
    import_state().import_file_type = 300;
    int32_t first = 0, index = 1, status = 99;
    int16_t first_line = action == kReadNamesOnly ? -1 : 0;
    std::string p = path("survey.gdb");
    import_ip_file(first, index, p, action, first_line, owner, status);
    return status;
  }
  // The message boxes shown, without the questions asked.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& r : prompt_->shown())
      if (r.kind == kestrine::prompt::PromptRecord::Kind::Message) out.push_back(r.text);
    return out;
  }
  long stored_readings() {
    auto rs = db().OpenRecordset("SELECT COUNT(*) AS N FROM [Readings Data Table]");
    return rs.Fields("N").value().as_long();
  }
};

TEST_F(GdbDriverTest, ScanAndImportReadTheDatabaseWithTheStoredLogin) {
  dipole_line("L100", 3);
  dipole_line("L200", 2);
  channel("C_1_Y", {{"L100", {0.0, 0.0, 0.0}}, {"L200", {0.0, 0.0}}});
  take_field_list();
  EXPECT_EQ(run(kScan, 0), 0);
  // Channel names are mapped without their underscores.
  const ColumnMapping& m = import_state().column_mapping;
  ASSERT_EQ(m.column_count, 10);
  EXPECT_EQ(m.column_names[10], "C1Y");
  EXPECT_EQ(m.field_code_column[13], 10);
  EXPECT_EQ(gx_->opened, std::vector<std::string>{path("survey.gdb") + "|SUPER|"});
  EXPECT_EQ(import_window_state().count_box, "5");
  EXPECT_EQ(stored_readings(), 0);
  EXPECT_EQ(gx_->live_excluding_database(), 0);
  EXPECT_EQ(gx_->live(GdbKind::database), 0);
  EXPECT_TRUE(messages().empty());

  save_login("surveyor", "s3cret");
  prompt_->clear();
  EXPECT_EQ(run(kImport, node_), 0);
  EXPECT_EQ(gx_->opened.back(), path("survey.gdb") + "|surveyor|s3cret");
  EXPECT_EQ(stored_readings(), 5);
  EXPECT_EQ(gx_->live_excluding_database(), 0);
  EXPECT_EQ(gx_->live(GdbKind::database), 0);
  EXPECT_EQ(gx_->total_calls("Std_Destroy_DB"), 3);
  prompt_->clear();
}

TEST_F(GdbDriverTest, DriverReportsWhatTheReadCouldNotGive) {
  struct Case {
    const char* what;
    int32_t database_handle;
    bool with_lines;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {"not opened", 0, true, {"The Geosoft database could not be opened"}},
      {"no lines", 21, false, {"There was no valid data read from this file"}},
  };
  for (const Case& c : cases) {
    gx_->lines.clear();
    gx_->channels.clear();
    dipole_line("L100", 2);
    take_field_list();
    if (!c.with_lines) gx_->lines.clear();
    gx_->database_handle = c.database_handle;
    prompt_->clear();
    EXPECT_EQ(run(kScan, 0), -1) << c.what;
    EXPECT_EQ(messages(), c.texts) << c.what;
    EXPECT_EQ(gx_->live_excluding_database(), 0) << c.what;
    EXPECT_EQ(gx_->live(GdbKind::database), 0) << c.what;
    gx_->database_handle = 21;
  }
  prompt_->clear();
}

TEST_F(GdbDriverTest, WithoutTheApiTheSessionCannotStart) {
  dipole_line("L100", 2);
  take_field_list();
  kestrine::gx::reset_gx_state();
  kestrine::gx::install_gx(nullptr);
  EXPECT_EQ(run(kScan, 0), -1);
  const std::vector<std::string> texts = messages();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(),
            "Unable to start OASIS object. Please ensure that the OASIS API directory is in your "
            "path.");
  EXPECT_EQ(texts.back(), "The Geosoft database could not be opened");
  prompt_->clear();
}

}  // namespace
}  // namespace orvex::import::testing
