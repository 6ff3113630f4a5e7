// A survey database with every table for the site-map, level and node tests: a survey
// tree of check boxes, readings added column by column, the survey-structure recordset
// open and the numerical library found where the build put it.
#pragma once

#include "survey_db_test_support.h"

#include "db/survey_recordsets.h"
#include "node_tree_double.h"
#include "util/runtime/support_libraries.h"
#include "util/runtime/program_folders.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvex::processing::testing {

using Columns = std::vector<std::pair<std::string, kestrine::dao::Value>>;

class SiteMapTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    util::system_folders().program_folder =
        std::filesystem::path(QELMATH_SO_PATH).parent_path().string() + "/";
    db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
  }
  void TearDown() override {
    util::free_qelmath();
    SurveyDbTest::TearDown();
  }
  // A used reading of the node with the given columns; returns its ReadingID.
  int32_t reading(int32_t owner, const Columns& columns) {
    std::string names = "Owner, UseReading", marks = "?, -1";
    std::vector<kestrine::dao::Value> values{kestrine::dao::Value(owner)};
    for (const auto& [name, value] : columns) {
      if (name == "UseReading") {
        marks.replace(3, 2, value.as_bool() ? "-1" : "0");
        continue;
      }
      names += ", " + name;
      marks += ", ?";
      values.push_back(value);
    }
    db().Execute("INSERT INTO [Readings Data Table] (" + names + ") VALUES (" + marks + ")",
                 values);
    auto rs = db().OpenRecordset("SELECT MAX(ReadingID) AS M FROM [Readings Data Table]");
    return rs.Fields("M").value().as_long();
  }
  std::vector<std::string> shown() const { return prompt_->texts(); }
};

}  // namespace orvex::processing::testing
