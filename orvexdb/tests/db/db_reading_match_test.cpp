// Finding the stored reading that a new reading repeats.
#include "../support/survey_db_test_support.h"

#include "db/readings/reading_match.h"
#include "db/survey_recordsets.h"

#include <algorithm>

namespace orvex::db::testing {
namespace {

using kestrine::dao::EditMode;
using kestrine::dao::Value;

struct Stored {
  int32_t survey_type;
  std::string tx, rx, component;
  double c1, c2, p1, p2;
};

ReadingRecord reading_of_stored(const Stored& s) {
  ReadingRecord r;
  r.SurveyType = s.survey_type;
  r.TxLine = s.tx;
  r.RxLine = s.rx;
  r.Component = s.component;
  r.C1 = s.c1;
  r.C2 = s.c2;
  r.P1 = s.p1;
  r.P2 = s.p2;
  return r;
}

class ReadingMatchTest : public SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    node_ = add_node("Line 100N");
  }
  int32_t store(int32_t owner, const Stored& s) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, SurveyType, TxLine, RxLine, Component, C1, C2, "
        "P1, P2, DataMask) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
        {Value(owner), Value(s.survey_type), Value(s.tx), Value(s.rx), Value(s.component),
         Value(s.c1), Value(s.c2), Value(s.p1), Value(s.p2)});
    auto rs = db().OpenRecordset("SELECT MAX(ReadingID) AS M FROM [Readings Data Table]");
    return rs.Fields("M").value().as_long();
  }
  kestrine::dao::Recordset& readings() {
    if (!survey().readings.open)
      open_table_recordset(survey(), survey().readings, "SELECT * FROM [Readings Data Table]");
    return survey().readings.rs;
  }
  int32_t node_ = 0;
};

TEST(ReadingMatchCriteria, TextsFollowTheFamilyOfTheArray) {
  struct Case {
    Stored reading;
    bool second;
    std::string text;
  };
  const std::vector<Case> cases{
      {{1, "100N", "100N", "", 0, 100, 300, 400},
       false,
       "Owner = 7 AND TxLine = '100N' AND RxLine = '100N' AND ABS(C1 - 0.00)+ ABS(C2 - 100.00)+ "
       "ABS(P1 - 300.00)+ ABS(P2 - 400.00) < 1"},
      {{1, "100N", "100N", "", 0, 100, 300, 400},
       true,
       "Owner = 7 AND TxLine = '100N' AND RxLine = '100N' AND ABS(C1 - 0.00)+ ABS(C2 - 100.00)+ "
       "ABS(P1 - 400.00)+ ABS(P2 - 300.00) < 1"},
      {{5, "O'Neil", "R", "", 12.345, 0, -20.5, 0},
       false,
       "Owner = 7 AND TxLine = 'O''Neil' AND RxLine = 'R' AND ABS(C1 - 12.35) + ABS(P1 - -20.50) "
       "< 1"},
      {{5, "T", "R", "", 12.345, 0, -20.5, 0},
       true,
       "Owner = 7 AND TxLine = 'T' AND RxLine = 'R' AND ABS(C1 - -20.50) + ABS(P1 - 12.35) < 1"},
      {{10, "T", "R", "Ex", 12.3456, 1, 2, 3},
       false,
       "Owner = 7 AND ABS(C1 - 12.35) < 0.005 AND ABS(C2 - 1.00) < 0.005 AND ABS(P1 - 2.00) < "
       "0.005 AND Component = 'Ex'"},
      {{10, "T", "R", "Ex", 12.3456, 1, 2, 3},
       true,
       "Owner = 7 AND Component = 'Ex' AND ABS(C1 - 1.00) < 0.005 AND ABS(C2 - 12.35) < 0.005 "
       "AND ABS(P1 - 2.00) < 0.005"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(matching_reading_criteria(7, reading_of_stored(c.reading), c.second), c.text);
}

TEST_F(ReadingMatchTest, AStoredReadingIsFoundOrANewRowIsStarted) {
  const Stored dd{1, "100N", "100N", "", 0, 100, 300, 400};
  const int32_t dd_id = store(node_, dd);
  const int32_t pp_id = store(node_, {5, "100N", "100N", "", 50, 0, 75, 0});
  const int32_t csem_id = store(node_, {10, "T", "R", "Ex", 12.3456, 0.1 + 0.2, 500, 0});
  const int32_t quoted_id = store(node_, {1, "O'Neil", "100N", "", 0, 100, 300, 400});
  struct Case {
    const char* what;
    int32_t owner;
    Stored reading;
    int32_t found;  // 0: a new row
  };
  const std::vector<Case> cases{
      {"the same reading", node_, dd, dd_id},
      {"P1 and P2 exchanged", node_, {1, "100N", "100N", "", 0, 100, 400, 300}, dd_id},
      {"0.2 off on every electrode",
       node_,
       {1, "100N", "100N", "", 0.2, 100.2, 300.2, 400.2},
       dd_id},
      {"0.3 off on every electrode", node_, {1, "100N", "100N", "", 0.3, 100.3, 300.3, 400.3}, 0},
      {"another node", node_ + 1, dd, 0},
      {"another receiver line", node_, {1, "100N", "200N", "", 0, 100, 300, 400}, 0},
      {"pole-pole with current and potential exchanged",
       node_,
       {5, "100N", "100N", "", 75, 9, 50, 9},
       pp_id},
      {"CSEM at full precision", node_, {10, "T", "R", "Ex", 12.3456, 0.3, 500, 7}, csem_id},
      {"CSEM with C1 and C2 exchanged", node_, {10, "T", "R", "Ex", 0.3, 12.3456, 500, 7}, csem_id},
      {"CSEM of another component", node_, {10, "T", "R", "Ey", 12.3456, 0.3, 500, 7}, 0},
      {"apostrophe in the line name",
       node_,
       {1, "O'Neil", "100N", "", 0, 100, 300, 400},
       quoted_id},
  };
  for (const auto& c : cases) {
    int16_t is_new = 5;
    find_matching_reading(readings(), c.owner, reading_of_stored(c.reading), is_new, 0);
    if (c.found != 0) {
      EXPECT_EQ(is_new, 0) << c.what;
      EXPECT_EQ(readings().GetEditMode(), EditMode::Edit) << c.what;
      EXPECT_EQ(readings().Fields("ReadingID").value().as_long(), c.found) << c.what;
    } else {
      EXPECT_EQ(is_new, -1) << c.what;
      EXPECT_EQ(readings().GetEditMode(), EditMode::Add) << c.what;
    }
    readings().CancelUpdate();
  }
}

TEST_F(ReadingMatchTest, AContinuedSearchWalksTheRepeatsAndStartsNoRow) {
  const Stored dd{1, "100N", "100N", "", 0, 100, 300, 400};
  std::vector<int32_t> ids{store(node_, dd)};
  store(node_ + 1, dd);
  ids.push_back(store(node_, dd));
  ids.push_back(store(node_, {1, "100N", "100N", "", 0, 100, 400, 300}));
  int16_t is_new = 5;
  std::vector<int32_t> walked;
  find_matching_reading(readings(), node_, reading_of_stored(dd), is_new, 0);
  while (!readings().NoMatch()) {
    EXPECT_EQ(is_new, 0);
    walked.push_back(readings().Fields("ReadingID").value().as_long());
    readings().CancelUpdate();
    is_new = 5;
    find_matching_reading(readings(), node_, reading_of_stored(dd), is_new, -1);
  }
  EXPECT_EQ(is_new, 5);
  EXPECT_EQ(readings().GetEditMode(), EditMode::None);
  std::sort(walked.begin(), walked.end());
  EXPECT_EQ(walked, ids);
}

}  // namespace
}  // namespace orvex::db::testing
