// A new, empty survey database file opened as the open sequence leaves it, with the
// table list built from the file.
#pragma once

#include "util_test_support.h"

#include "db/survey_database.h"

#include "dao/dao.h"
#include "dao/layer_state.h"

#include <string>
#include <vector>

namespace orvex::db::testing {

class SchemaTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    start_new_file();
  }
  // A closed survey record, then a new file of its own, opened.
  void start_new_file() {
    reset_survey_database();
    kestrine::dao::reset_layer_state();
    file_ = path("survey" + std::to_string(++files_made_) + ".mdb");
    survey().database = kestrine::dao::Database::Create(file_);
    survey().open = true;
  }
  void TearDown() override {
    reset_survey_database();
    UtilTest::TearDown();
  }
  SurveyDatabase& survey() { return survey_database(); }
  kestrine::dao::Database& db() { return survey().database; }

  // Lists the tables the file holds, as the opening of a file does.
  void list_file_tables() {
    survey().table_list = {std::string()};
    survey().table_count = 0;
    db().GetTableDefs().Refresh();
    for (int i = 0; i < db().GetTableDefs().Count(); ++i) {
      survey().table_list.push_back(db().GetTableDefs()[i].Name());
      ++survey().table_count;
    }
  }
  std::vector<std::string> listed() const {
    const SurveyDatabase& s = survey_database();
    return {s.table_list.begin() + 1, s.table_list.begin() + 1 + s.table_count};
  }
  long row_count(const std::string& table) {
    auto rs = db().OpenRecordset("SELECT COUNT(*) FROM [" + table + "]");
    return rs.Fields(0).value().as_long();
  }

  std::string file_;

 private:
  int files_made_ = 0;
};

}  // namespace orvex::db::testing
