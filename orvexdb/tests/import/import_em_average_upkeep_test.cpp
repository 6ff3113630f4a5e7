// Keeping the averaged TEM rows current: the merge set chosen among the stored readings,
// every line of a node or of the database averaged, fill mode after a rebuild, readings
// of other survey types left alone, and the failures of each step.
#include "em_average_test_support.h"

#include "import/em_averaging/em_average_upkeep.h"
#include "import/em_averaging/em_merge_windows.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace orvex::import::testing {
namespace {

class EmAverageUpkeepTest : public EmAverageTest {
 protected:
  int32_t update(int32_t mode, int32_t owner = -1) {
    int32_t tem_types = -7;
    update_em_averages(mode, owner, readings_, tem_types);
    return tem_types;
  }
  // Two plot points of two gains on set 1 (30 windows).
  void add_line_readings(int32_t owner = 0) {
    for (double point : {100.0, 150.0})
      for (float gain : {1.0f, 10.0f})
        add_repeat(TemRepeat(decay_of(30, [&](int32_t i) { return gain * 10 + point + i; }))
                       .at_gain(gain)
                       .at_point(point)
                       .of_owner(owner));
  }
  // Every column of a row as text, to show that nothing of it changed.
  std::vector<std::string> row_texts(int32_t reading_id) {
    auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table] WHERE ReadingID = ?",
                                 {Value(reading_id)});
    std::vector<std::string> out;
    for (int f = 0; f < rs.FieldCount(); ++f) {
      const Value v = rs.Fields(f).value();
      out.push_back(v.is_null() ? "<null>"
                    : v.kind() == kestrine::dao::ValueKind::Binary
                        ? std::to_string(v.as_bytes().size()) + " bytes"
                        : v.as_text());
    }
    return out;
  }
  bool file_has_index(const std::string& name) {
    sqlite3* file = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file_.c_str(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(file, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1", -1,
                       &st, nullptr);
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    sqlite3_close(file);
    return found;
  }
};

TEST_F(EmAverageUpkeepTest, WithoutTemNothingHappens) {
  const int32_t ip = add_reading(line_, 5);
  const std::vector<std::string> before = row_texts(ip);
  em_average_state().max_tem_samples = 7;
  EXPECT_EQ(update(1), 0);
  EXPECT_EQ(update(0, line_), 0);
  EXPECT_EQ(row_texts(ip), before);
  EXPECT_EQ(reading_ids("ReadingID > 0"), std::vector<int32_t>{ip});
  EXPECT_EQ(em_average_state().max_tem_samples, 7);
  EXPECT_TRUE(shown().empty());
}

TEST_F(EmAverageUpkeepTest, MergeSetHasTheMostSamplesAndTheLowestId) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> sets;  // ID, windows
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {{{1, 20}, {2, 30}}, 2},
      {{{2, 20}, {1, 30}}, 1},
      {{{5, 30}, {3, 30}, {4, 20}}, 3},
      {{{6, 30}, {4, 30}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    db().Execute("DELETE FROM [Readings Data Table]");
    db().Execute("DELETE FROM [Output Time Windows]");
    double point = 100;
    for (auto [id, windows] : c.sets) {
      add_set(id, windows, 0.1, 1.2);
      add_repeat(TemRepeat(decay_of(windows, [](int32_t i) { return 50.0 / i; }))
                     .on_set(id)
                     .at_point(point));
      point += 50;
    }
    EXPECT_EQ(update(1), 1);
    EXPECT_EQ(em_average_state().merge_window_set.ID, c.expected);
    EXPECT_EQ(em_average_state().merge_window_set.NumWindows, 30);
    EXPECT_EQ(em_average_state().max_tem_samples, 30);
    const std::vector<AveragedRow> rows = averaged_rows();
    ASSERT_EQ(rows.size(), c.sets.size());
    for (const AveragedRow& row : rows) {
      EXPECT_EQ(row.set, c.expected);
      EXPECT_EQ(row.values.size(), 30u);
    }
  }
  EXPECT_TRUE(shown().empty());
}

TEST_F(EmAverageUpkeepTest, FillModeAfterRebuildWritesNothing) {
  add_set(1, 30, 0.1, 1.2);
  add_line_readings();
  EXPECT_EQ(update(1), 1);
  const std::vector<int32_t> averaged = reading_ids();
  ASSERT_EQ(averaged.size(), 2u);
  EXPECT_EQ(update(0), 1);
  EXPECT_EQ(reading_ids(), averaged);
  EXPECT_EQ(update(0, line_), 1);
  EXPECT_EQ(reading_ids(), averaged);
  // Fill mode still hands the stored values to the display.
  EXPECT_FLOAT_EQ(static_cast<float>(em_row(2)[1]), 10 + 150 + 1);
  EXPECT_EQ(update(1), 1);
  EXPECT_EQ(update(1, line_), 1);
  EXPECT_EQ(reading_ids().size(), 2u);
  EXPECT_TRUE(reading_ids("Gain < 0").empty());
  EXPECT_TRUE(file_has_index("EM Plot Point Index"));
  EXPECT_TRUE(shown().empty());
}

TEST_F(EmAverageUpkeepTest, OtherSurveyTypesOfTheNodeStayAsTheyAre) {
  add_set(1, 30, 0.1, 1.2);
  add_line_readings();
  const int32_t ip = add_reading(line_, 125);
  db().Execute(
      "UPDATE [Readings Data Table] SET RxLine = '100N', TxLine = 'L1', Gain = 0, "
      "Merged = 1, UseIP = -1, NumSamples = 30, TimeWindows = 1 WHERE ReadingID = ?",
      {Value(ip)});
  const std::vector<std::string> before = row_texts(ip);
  const int32_t other = add_node("Line 200N", 6);
  add_line_readings(other);
  EXPECT_EQ(update(1, line_), 1);
  EXPECT_EQ(row_texts(ip), before);
  EXPECT_EQ(averaged_rows().size(), 2u);
  EXPECT_TRUE(averaged_rows(other).empty());
  EXPECT_TRUE(shown().empty());
}

TEST_F(EmAverageUpkeepTest, FailingStatementLeavesTheAveragesAsTheyWere) {
  add_set(1, 30, 0.1, 1.2);
  add_line_readings();
  update(1);
  const std::vector<int32_t> averaged = reading_ids();
  ASSERT_EQ(averaged.size(), 2u);
  db::testing::run_on_file(file_,
                           "CREATE TRIGGER refuse_merged BEFORE INSERT ON [Readings Data Table] "
                           "WHEN NEW.Merged = 1 BEGIN SELECT RAISE(ABORT, 'row refused'); END");
  update(1);
  const std::vector<std::string> texts = shown();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("An error occurred while calculating the averaged data: ", 0), 0u)
      << texts[0];
  EXPECT_EQ(reading_ids(), averaged);
  EXPECT_TRUE(reading_ids("Gain < 0 OR Merged = -1").empty());
}

TEST_F(EmAverageUpkeepTest, MissingMergeSetAveragesNothing) {
  add_set(1, 30, 0.1, 1.2);
  add_line_readings();
  EXPECT_EQ(update(1), 1);
  const std::vector<int32_t> averaged = reading_ids();
  ASSERT_EQ(averaged.size(), 2u);
  // The readings now name a set the file lacks.
  db().Execute("DELETE FROM [Output Time Windows]");
  EXPECT_EQ(update(1), 1);
  const std::vector<std::string> texts = shown();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind(
                "An error occurred while selecting the time windows for merging the EM data: ", 0),
            0u)
      << texts[0];
  EXPECT_EQ(reading_ids(), averaged);  // nothing rebuilt, nothing deleted
  int32_t status = 0;
  select_em_merge_windows(status);
  EXPECT_EQ(status, -1);
}

TEST_F(EmAverageUpkeepTest, NodeWithoutPlotPointsIsSkipped) {
  add_set(1, 30, 0.1, 1.2);
  add_line_readings();
  const int32_t broken = add_node("Line 300N", 6);
  add_line_readings(broken);
  db().Execute("UPDATE [Readings Data Table] SET PlotPoint = NULL WHERE Owner = ? AND Gain = 10",
               {Value(broken)});
  EXPECT_EQ(update(1), 1);
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "An error occurred while generating the plotpoints for the current node"});
  EXPECT_EQ(averaged_rows().size(), 2u);
  EXPECT_TRUE(averaged_rows(broken).empty());
}

}  // namespace
}  // namespace orvex::import::testing
