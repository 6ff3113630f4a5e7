// Electrodes of a column reading placed by their map positions: the nearest station of
// [Stations Table] gives line and station, a far one is asked about in a scan and
// passed over in an import.
#include "../support/column_reading_test_support.h"
#include "../support/dbmaint_stations_test_support.h"

#include "prompt/prompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using namespace testing;
using kestrine::prompt::Answer;

class ColumnMapLookupTest : public dbmaint::testing::StationTablesTest {
 protected:
  void SetUp() override {
    StationTablesTest::SetUp();
    fresh_import();
    import_options().import_map_to_local = -1;
    db::current_reading().SurveyType = 1;
    db::current_reading().ArrayTypeName = "Dipole-Dipole";
  }
  void survey_line() {
    for (int k = 0; k < 4; ++k)
      add_station(k + 1, "100N", 50 * k, 50 * k, 100, 1000 + 50 * k, 2000, 0);
  }
  // C1 at (x, 2000); C2, P1 and P2 on their stations. The geometry set-up is a stand-in
  // that only hands the lines on, so that the lookup's own result is what the test sees.
  RowResult row(const std::string& c1_x, int32_t action) {
    return build_row({{15, c1_x},
                      {16, "2000"},
                      {25, "1050"},
                      {26, "2000"},
                      {35, "1100"},
                      {36, "2000"},
                      {45, "1150"},
                      {46, "2000"}},
                     action, 5, [](int32_t& status) {
                       copy_dipole_lines(db::current_reading());
                       status = 0;
                     });
  }
};

TEST_F(ColumnMapLookupTest, WithinTenMetresNothingIsAsked) {
  survey_line();
  const RowResult out = row("990", kScan);
  ASSERT_EQ(out.status, 0) << out.message;
  EXPECT_TRUE(prompt_->texts().empty());
  const ImportDipole& tx = import_state().import_tx_dipole;
  EXPECT_EQ(tx.Line, "100N");
  EXPECT_EQ(tx.LineNumber, 100);
  EXPECT_EQ(tx.ElectrodeA.Station, 0);
  EXPECT_EQ(tx.ElectrodeB.Station, 50);
  EXPECT_EQ(import_state().import_rx_dipole.ElectrodeB.Station, 150);
}

TEST_F(ColumnMapLookupTest, FartherAwayAScanAsksAndAnImportPassesOver) {
  const std::string question =
      "Use C1 lookup distance of : 10.5\r     989.5    2000.0\r    1000.0    2000.0";
  const std::string failed = "Lookup failed for C1 electrode: 989.5 2000.0";
  struct Case {
    const char* name;
    int32_t action;
    std::vector<Answer> answers;
    int32_t status;
    std::string message;
    std::vector<std::string> shown;
    int32_t passed_over;
  } cases[] = {
      {"scan, Yes", kScan, {Answer::Yes}, 0, "", {question}, 0},
      {"scan, No", kScan, {Answer::No}, -2, failed, {question, failed}, 0},
      {"import", kImport, {}, -1, "", {}, 1},
  };
  survey_line();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt_->clear();
    fresh_import();
    import_options().import_map_to_local = -1;
    for (Answer a : c.answers) prompt_->queue_answer(a);
    const RowResult out = row("989.5", c.action);
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(prompt_->texts(), c.shown);
    EXPECT_EQ(import_state().far_map_lookups, c.passed_over);
  }
}

TEST_F(ColumnMapLookupTest, AnEqualDistanceKeepsTheFirstStationInLineOrder) {
  survey_line();
  // Both 25 from C1; the row added first lies on the later line.
  add_station(10, "200N", 0, 0, 200, 3000, 2000, 0);
  add_station(11, "150N", 7, 7, 150, 3050, 2000, 0);
  prompt_->queue_answer(Answer::Yes);
  const RowResult out = row("3025", kScan);
  ASSERT_EQ(out.status, 0) << out.message;
  EXPECT_EQ(import_state().import_tx_dipole.Line, "150N");
  EXPECT_EQ(import_state().import_tx_dipole.ElectrodeA.Station, 7);
}

TEST_F(ColumnMapLookupTest, AnEmptyStationTableIsAStageTwoError) {
  const RowResult out = row("990", kScan);
  EXPECT_EQ(out.status, -2);
  EXPECT_EQ(out.message, "An error occurred while decoding the data during stage 2: ");
}

}  // namespace
}  // namespace orvex::import
