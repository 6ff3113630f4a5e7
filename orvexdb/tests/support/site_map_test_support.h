// A survey database with every table for the site-map, level and node tests: a survey
// tree of check boxes, readings added column by column, the survey-structure recordset
// open and the numerical library found where the build put it.
#pragma once

#include "survey_db_test_support.h"

#include "db/survey_recordsets.h"
#include "processing/site_map/site_map_data.h"
#include "node_tree_double.h"
#include "util/runtime/support_libraries.h"
#include "util/runtime/program_folders.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvex::processing::testing {

using Columns = std::vector<std::pair<std::string, kestrine::dao::Value>>;

// Fills the electrode list of one letter ("C" or "P"): coordinate mode (1 map), letter,
// entry count, entries, position count and position index (all out).
using LetterLocationLoader = std::function<void(
    int16_t mode, const std::string& letter, int32_t& entry_count, ElectrodeTable& entries,
    int32_t& position_count, std::vector<int32_t>& position_index)>;
// A site map's loader that fills the current, then the potential list, a letter at a time.
inline LocationLoader each_letter(LetterLocationLoader letter_loader) {
  return [letter_loader = std::move(letter_loader)](int16_t mode, SiteMapData& data) {
    letter_loader(mode, "C", data.c_electrode_count, data.c_electrodes, data.c_position_count,
                  data.c_position_index);
    letter_loader(mode, "P", data.p_electrode_count, data.p_electrodes, data.p_position_count,
                  data.p_position_index);
  };
}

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
