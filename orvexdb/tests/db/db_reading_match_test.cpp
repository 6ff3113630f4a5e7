// Finding the stored reading that a new reading repeats.
#include "../support/survey_db_test_support.h"

#include "db/readings/reading_match.h"
#include "db/survey_recordsets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvex::db::testing {
namespace {

using kestrine::dao::EditMode;
using kestrine::dao::Value;

struct Stored {
  int32_t survey_type;
  std::string tx, rx, component;
  double c1, c2, p1, p2;
};

ReadingWithTexts reading_of_stored(const Stored& s) {
  ReadingWithTexts r;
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

// The values of a reading are bound, never written into the text; positions take two
// decimals.
TEST(ReadingMatchCriteria, TextsFollowTheFamilyOfTheArray) {
  struct Case {
    Stored reading;
    bool second;
    std::string text;
    std::vector<Value> values;
  };
  const std::string dd =
      "Owner = ? AND TxLine = ? AND RxLine = ? AND ABS(C1 - ?) + ABS(C2 - ?) "
      "+ ABS(P1 - ?) + ABS(P2 - ?) < 1 AND C1 >= ? AND C1 <= ?";
  const std::string pp =
      "Owner = ? AND TxLine = ? AND RxLine = ? AND ABS(C1 - ?) + ABS(P1 - ?) "
      "< 1 AND C1 >= ? AND C1 <= ?";
  const std::vector<Case> cases{
      {{1, "100N", "100N", "", 0, 100, 300, 400},
       false,
       dd,
       {Value(7), Value("100N"), Value("100N"), Value(0.0), Value(100.0), Value(300.0),
        Value(400.0), Value(-1.0), Value(1.0)}},
      {{1, "100N", "100N", "", 0, 100, 300, 400},
       true,
       dd,
       {Value(7), Value("100N"), Value("100N"), Value(0.0), Value(100.0), Value(400.0),
        Value(300.0), Value(-1.0), Value(1.0)}},
      {{5, "O'Neil", "R", "", 12.345, 0, -20.5, 0},
       false,
       pp,
       {Value(7), Value("O'Neil"), Value("R"), Value(12.35), Value(-20.5), Value(11.35),
        Value(13.35)}},
      {{5, "T", "R", "", 12.345, 0, -20.5, 0},
       true,
       pp,
       {Value(7), Value("T"), Value("R"), Value(-20.5), Value(12.35), Value(-21.5), Value(-19.5)}},
      {{10, "T", "R", "Ex", 12.3456, 1, 2, 3},
       false,
       "Owner = ? AND C1 > ? AND C1 < ? AND ABS(C1 - ?) < 0.005 AND ABS(C2 - ?) < 0.005 AND "
       "ABS(P1 - ?) < 0.005 AND Component = ?",
       {Value(7), Value(12.34), Value(12.36), Value(12.35), Value(1.0), Value(2.0), Value("Ex")}},
      {{10, "T", "R", "Ex", 12.3456, 1, 2, 3},
       true,
       "Owner = ? AND Component = ? AND C1 > ? AND C1 < ? AND ABS(C1 - ?) < 0.005 AND "
       "ABS(C2 - ?) < 0.005 AND ABS(P1 - ?) < 0.005",
       {Value(7), Value("Ex"), Value(0.99), Value(1.01), Value(1.0), Value(12.35), Value(2.0)}},
  };
  for (const auto& c : cases) {
    const BoundCriteria got = matching_reading_criteria(7, reading_of_stored(c.reading), c.second);
    EXPECT_EQ(got.text, c.text);
    ASSERT_EQ(got.values.size(), c.values.size()) << c.text;
    for (size_t i = 0; i < c.values.size(); ++i) {
      if (c.values[i].is_numeric()) {
        EXPECT_DOUBLE_EQ(got.values[i].as_double(), c.values[i].as_double()) << c.text << " " << i;
      } else {
        EXPECT_EQ(got.values[i].as_text(), c.values[i].as_text()) << c.text << " " << i;
      }
    }
  }
}

// A position of nan or inf (a damaged result file) matches no stored reading: the search
// says so instead of failing on a text such as "NaN" in its criteria.
TEST_F(ReadingMatchTest, PositionsThatAreNotFiniteMatchNothing) {
  const Stored dd{1, "100N", "100N", "", 0, 100, 300, 400};
  store(node_, dd);
  store(node_, {5, "100N", "100N", "", 0, 0, 300, 0});
  store(node_, {10, "T", "R", "Ex", 0, 100, 300, 0});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (int32_t type : {1, 5, 10}) {
    for (double bad : {nan, inf, -inf}) {
      Stored s{type,
               type == 10 ? "T" : "100N",
               type == 10 ? "R" : "100N",
               type == 10 ? "Ex" : "",
               0,
               100,
               300,
               400};
      s.p1 = bad;
      EXPECT_FALSE(find_matching_row(readings(), node_, reading_of_stored(s), 0))
          << type << " " << bad;
      EXPECT_TRUE(std::isnan(criteria_position(bad)) || std::isinf(criteria_position(bad)));
    }
  }
}

// Each case is searched without and then with the searches' indexes: an index changes
// how a row is found, never which.
TEST_F(ReadingMatchTest, AStoredReadingIsFoundOrANewRowIsStarted) {
  const Stored dd{1, "100N", "100N", "", 0, 100, 300, 400};
  const int32_t dd_id = store(node_, dd);
  const int32_t pp_id = store(node_, {5, "100N", "100N", "", 50, 0, 75, 0});
  const int32_t csem_id = store(node_, {10, "T", "R", "Ex", 12.3456, 0.1 + 0.2, 500, 0});
  store(node_, {10, "T", "R", "Ex", 12.3456, 0.1 + 0.2, 500, 0});  // a later repeat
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
      {"CSEM C1 rounding to 12.35", node_, {10, "T", "R", "Ex", 12.349, 0.3, 500, 7}, csem_id},
      {"CSEM C1 rounding to 12.34", node_, {10, "T", "R", "Ex", 12.339, 0.3, 500, 7}, 0},
      {"CSEM C1 as C2, rounding to 12.34", node_, {10, "T", "R", "Ex", 0.3, 12.339, 500, 7}, 0},
      {"CSEM of another component", node_, {10, "T", "R", "Ey", 12.3456, 0.3, 500, 7}, 0},
      {"apostrophe in the line name",
       node_,
       {1, "O'Neil", "100N", "", 0, 100, 300, 400},
       quoted_id},
  };
  for (const bool indexed : {false, true}) {
    if (indexed) {
      ensure_csem_match_index(db());
      ensure_reading_match_index(db());
    }
    for (const auto& c : cases) {
      int16_t is_new = 5;
      find_matching_reading(readings(), c.owner, reading_of_stored(c.reading), is_new, 0);
      if (c.found != 0) {
        EXPECT_EQ(is_new, 0) << c.what << " " << indexed;
        EXPECT_EQ(readings().GetEditMode(), EditMode::Edit) << c.what << " " << indexed;
        EXPECT_EQ(readings().Fields("ReadingID").value().as_long(), c.found)
            << c.what << " " << indexed;
      } else {
        EXPECT_EQ(is_new, -1) << c.what << " " << indexed;
        EXPECT_EQ(readings().GetEditMode(), EditMode::Add) << c.what << " " << indexed;
      }
      readings().CancelUpdate();
    }
  }
  // Made once, the index is sought by both CSEM searches; a second making changes nothing.
  ensure_csem_match_index(db());
  ReadingWithTexts csem = reading_of_stored({10, "T", "R", "Ex", 12.3456, 0.3, 500, 7});
  for (const bool second : {false, true}) {
    const BoundCriteria criteria = matching_reading_criteria(node_, csem, second);
    const std::string steps = query_plan(file_, "SELECT rowid FROM [Readings Data Table] WHERE (" +
                                                    criteria.text + ") ORDER BY rowid");
    EXPECT_NE(
        steps.find("USING INDEX CSEM Match Index (Owner=? AND Component=? AND C1>? AND C1<?)"),
        std::string::npos)
        << steps;
  }
  // The others by theirs, for the electrodes in order and exchanged.
  ensure_reading_match_index(db());
  for (const Stored& s : {dd, Stored{5, "100N", "100N", "", 50, 0, 75, 0}}) {
    for (const bool second : {false, true}) {
      const BoundCriteria criteria =
          matching_reading_criteria(node_, reading_of_stored(s), second, 9);
      const std::string steps =
          query_plan(file_, "SELECT rowid FROM [Readings Data Table] WHERE (" + criteria.text +
                                ") ORDER BY rowid");
      EXPECT_NE(steps.find("USING INDEX Reading Match Index (Owner=? AND TxLine=? AND RxLine=? "
                           "AND C1>? AND C1<?)"),
                std::string::npos)
          << steps;
    }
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
