// Registering imported files in [Survey Data Files].
#include "../support/survey_db_test_support.h"

#include "db/survey_file_registration.h"

#include "support/small_disk.h"

namespace orvex::db::testing {
namespace {

class SurveyFileRegistrationTest : public SurveyDbTest {
 protected:
  // SurveyFile and Instrument of every row, in ID order.
  std::vector<std::pair<std::string, std::string>> file_rows() {
    std::vector<std::pair<std::string, std::string>> rows;
    auto rs =
        db().OpenRecordset("SELECT SurveyFile, Instrument FROM [Survey Data Files] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext())
      rows.emplace_back(rs.Fields(0).value().as_text(), rs.Fields(1).value().as_text());
    return rows;
  }
};

TEST_F(SurveyFileRegistrationTest, OneRowPerFileNameWhateverTheFolder) {
  ASSERT_EQ(store_data_record_setup("C:\\data\\L100.dmp", "Elrec/Iris File"), 0);
  const int32_t first = current_survey_file_id();
  EXPECT_GT(first, 0);
  ASSERT_EQ(store_data_record_setup("C:\\data\\L100.dmp", "Geosoft File"), 0);
  EXPECT_EQ(current_survey_file_id(), first);
  EXPECT_EQ(store_file_name("L100.dmp", "other"), first);
  EXPECT_EQ(store_data_record_setup("/elsewhere/L100.dmp", ""), 0);
  EXPECT_EQ(current_survey_file_id(), first);
  // The first registration's instrument stays.
  EXPECT_EQ(file_rows(), (decltype(file_rows()){{"L100.dmp", "Elrec/Iris File"}}));
  EXPECT_NE(store_file_name("L200.dmp", "x"), first);
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(SurveyFileRegistrationTest, NamesAreTrimmedAndOtherwiseStoredAsTheyStand) {
  struct Case {
    std::string name, instrument, stored_name, stored_instrument;
  };
  const std::vector<Case> cases{
      // Quotes and semicolons are kept: the name is a bound value.
      {"O'Brien's.txt", "Geosoft File", "O'Brien's.txt", "Geosoft File"},
      {"a'b;c\".csv", "IP2D OBS File", "a'b;c\".csv", "IP2D OBS File"},
      {"  spaced.dat  ", "  IP2D OBS File  ", "spaced.dat", "IP2D OBS File"},
      {"blank.dat", "", "blank.dat", "Zodude VOR"},
      {"blanks.dat", "   ", "blanks.dat", "Zodude VOR"},
  };
  for (const auto& c : cases) {
    const int32_t id = store_file_name(c.name, c.instrument);
    EXPECT_GT(id, 0) << c.name;
    EXPECT_EQ(store_file_name(c.stored_name, "again"), id) << c.name;
  }
  const auto rows = file_rows();
  ASSERT_EQ(rows.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(rows[i].first, cases[i].stored_name);
    EXPECT_EQ(rows[i].second, cases[i].stored_instrument);
  }
}

TEST_F(SurveyFileRegistrationTest, WithoutAnOpenDatabaseNothingIsRegisteredOrShown) {
  current_survey_file_id() = 7;
  survey().open = false;
  EXPECT_EQ(store_file_name("L100.dmp", "x"), -1);
  EXPECT_EQ(store_data_record_setup("/d/L100.dmp", "x"), -1);
  EXPECT_EQ(current_survey_file_id(), 7);
  survey().open = true;
  EXPECT_TRUE(file_rows().empty());
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(SurveyFileRegistrationTest, ANameTooLongForTheColumnIsRefusedAndNotKept) {
  const std::string name(256, 'a');
  EXPECT_EQ(store_data_record_setup("/d/" + name, "x"), -1);
  EXPECT_EQ(current_survey_file_id(), -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0],
            "There is a problem storing the file name in the database. Check for invalid "
            "characters.");
  EXPECT_TRUE(file_rows().empty());
  // The file list still works afterwards.
  EXPECT_GT(store_file_name(std::string(255, 'b'), "x"), 0);
}

TEST_F(SurveyFileRegistrationTest, AnyOtherFailureIsToldWithTheEnginesCause) {
  kestrine::testing::SmallDisk disk(2 << 20);
  struct Case {
    const char* name;
    std::string cause;
  };
  const Case cases[] = {{"read-only", "Cannot update. Database or object is read-only."},
                        {"disk full", "Not enough space on disk."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    survey().database.Close();
    survey().data_files.open = false;
    if (c.cause == cases[0].cause) {
      survey().database = kestrine::dao::Database::Open(file_, true);
    } else {
      if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
      std::filesystem::copy_file(file_, disk / "survey.mdb");
      survey().database = kestrine::dao::Database::Open(disk / "survey.mdb");
      ASSERT_TRUE(disk.fill());
    }
    prompt_->clear();
    EXPECT_EQ(store_data_record_setup("/d/L100.dmp", "x"), -1);
    EXPECT_EQ(prompt_->texts(),
              std::vector<std::string>{
                  "There is a problem storing the file name in the database: " + c.cause});
  }
  survey().database.Close();
}

}  // namespace
}  // namespace orvex::db::testing
