// The end message's counts of a line's readings under the selection's conditions: read on
// a side connection while the line's query opens, or on the survey's own connection where
// the side read may not stand for it, they are the same counts.
#include "export/output_left_out.h"
#include "export/selection/selection_census.h"

#include "../support/survey_db_test_support.h"

#include "base/background_work.h"
#include "dao/file/database_lock.h"
#include "dao/layer_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using kestrine::dao::Value;

class SelectionCensusTest : public db::testing::SurveyDbTest {
 protected:
  // A reading of a line; a type of -1 is stored as Null.
  void add(const std::string& line, int data_type, int survey_type, int sense) {
    const auto stored = [](int v) { return v < 0 ? Value() : Value(v); };
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, TxLine, RxLine, DataType, SurveyType, "
        "ReadingSense, UseReading) VALUES (1, ?, ?, ?, ?, ?, -1)",
        {Value(line), Value(line), stored(data_type), stored(survey_type), stored(sense)});
  }
};

TEST_F(SelectionCensusTest, CountsReadAsideAreTheCountsOfTheSurveysConnection) {
  // Line 10N: 2 meet every step, 1 fails the first (1 more with a Null there), 2 the
  // second, 1 the third; line 20N is not chosen.
  add("10N", 1, 1, 0);
  add("10N", 1, 1, 0);
  add("10N", 2, 1, 0);
  add("10N", -1, 1, 0);
  add("10N", 1, 3, 0);
  add("10N", 1, -1, 0);
  add("10N", 1, 1, 1);
  add("20N", 2, 3, 1);
  db().Hold(kestrine::dao::DatabaseLock::for_writing(db().Name()));

  const BoundCondition chosen{"TxLine = ? AND RxLine = ?", {Value("10N"), Value("10N")}};
  std::vector<SelectionStep> steps;
  add_selection_step(steps, "of another data type", "DataType = ?", {Value(1)});
  add_selection_step(steps, "of another survey type", " AND SurveyType = ?", {Value(1)});
  add_selection_step(steps, "of another sense", "ReadingSense = 0");

  LeftOutTally here;
  count_selection_steps(here, chosen, steps);
  EXPECT_EQ(here.chosen_readings(), 7);
  EXPECT_EQ(here.left_out_readings(), 5);
  const std::string expected = here.text();
  EXPECT_NE(expected.find("of another data type"), std::string::npos) << expected;

  struct Case {
    const char* name;
    std::function<void()> before_take;
    bool read_aside;
  };
  const bool aside = kestrine::base::usable_threads() > 1;
  const Case cases[] = {
      {"nothing written between", [] {}, aside},
      // The side read may not stand for the survey's rows any more: counted again.
      {"a reading stored between", [this] { add("20N", 1, 1, 0); }, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const long long taken_before = kestrine::dao::layer_state().side_connection_reads_taken;
    SelectionCensusAside census(chosen, steps);
    k.before_take();
    LeftOutTally tally;
    census.take(tally);
    EXPECT_EQ(kestrine::dao::layer_state().side_connection_reads_taken - taken_before,
              k.read_aside ? 1 : 0);
    EXPECT_EQ(tally.chosen_readings(), 7);
    EXPECT_EQ(tally.text(), expected);
  }

  // A line without readings: none chosen, none left out.
  LeftOutTally none;
  SelectionCensusAside census(BoundCondition{"TxLine = ?", {Value("30N")}}, steps);
  census.take(none);
  EXPECT_EQ(none.chosen_readings(), 0);
  EXPECT_EQ(none.text(), "");
}

}  // namespace
}  // namespace orvex::output
