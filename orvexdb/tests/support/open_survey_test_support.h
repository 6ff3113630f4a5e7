// A survey database with every table, opened into the program's survey record with every
// table's recordset open, as the open sequence leaves it (an empty window-set table gets
// the default sets).
#pragma once

#include "survey_db_test_support.h"

#include "dbmaint/survey/survey_open_close.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace orvex::db::testing {

class OpenSurveyDbTest : public SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    open_survey_recordsets();
  }
  void open_survey_recordsets() {
    list_file_tables();
    int32_t status = 0;
    dbmaint::open_db_tables(survey(), status);
    ASSERT_EQ(status, 0);
  }
};

}  // namespace orvex::db::testing
