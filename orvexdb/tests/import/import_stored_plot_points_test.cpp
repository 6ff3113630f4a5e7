// Plot points of the stored readings by convention and array type, the dipole spacing,
// and readings that cannot be placed.
#include "../support/survey_db_test_support.h"

#include "dbmaint/survey/survey_open_close.h"
#include "import/import_state.h"
#include "import/store/stored_plot_points.h"
#include "util/runtime/program_preferences.h"

#include <map>

namespace orvex::import::testing {
namespace {

using kestrine::dao::Value;

// Stations along the line; local x = station, local y = 10; map x = station + 1000,
// map y = 20.
struct Layout {
  int survey_type;
  double c1, c2, p1, p2;
  std::string tx = "100N", rx = "100N";
  int downhole = 0;
};

class StoredPlotPointsTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    int32_t status = 0;
    dbmaint::open_db_tables(survey(), status);
    ASSERT_EQ(status, 0);
  }
  int32_t add(const Layout& l, std::map<std::string, Value> extra = {}) {
    std::map<std::string, Value> v{{"Owner", Value(1)},
                                   {"SurveyType", Value(l.survey_type)},
                                   {"DownholeDataType", Value(l.downhole)},
                                   {"TxLine", Value(l.tx)},
                                   {"Tx2Line", Value(l.tx)},
                                   {"RxLine", Value(l.rx)},
                                   {"Rx2Line", Value(l.rx)},
                                   {"TxLineNumber", Value(100.0)},
                                   {"Tx2LineNumber", Value(100.0)},
                                   {"RxLineNumber", Value(200.0)},
                                   {"Rx2LineNumber", Value(200.0)},
                                   {"RxDipole", Value(50.0f)},
                                   {"TxDipole", Value(50.0f)},
                                   {"Dipole", Value(50.0f)},
                                   {"DataMask", Value(0)},
                                   {"NLevel", Value(77.0)}};
    const std::pair<const char*, double> stations[] = {
        {"C1", l.c1}, {"C2", l.c2}, {"P1", l.p1}, {"P2", l.p2}};
    for (const auto& [e, s] : stations) {
      const std::string name = e;
      v[name] = Value(s);
      v[name + "X"] = Value(s);
      v[name + "Y"] = Value(10.0);
      v["Map" + name + "X"] = Value(s + 1000);
      v["Map" + name + "Y"] = Value(20.0);
    }
    for (auto& [k, val] : extra) v[k] = val;
    std::string columns, marks;
    std::vector<Value> values;
    for (const auto& [k, val] : v) {
      columns += (columns.empty() ? "" : ", ") + k;
      marks += marks.empty() ? "?" : ", ?";
      values.push_back(val);
    }
    db().Execute("INSERT INTO [Readings Data Table] (" + columns + ") VALUES (" + marks + ")",
                 values);
    auto rs = db().OpenRecordset("SELECT MAX(ReadingID) FROM [Readings Data Table]");
    return rs.Fields(0).value().as_long();
  }
  Value get(int32_t id, const std::string& column) {
    auto rs = db().OpenRecordset(
        "SELECT " + column + " FROM [Readings Data Table] WHERE ReadingID = ?", {Value(id)});
    return rs.Fields(0).value();
  }
  double x(int32_t id) { return get(id, "PlotPointX").as_double(); }
  void run(int convention) {
    util::program_preferences().plotpoint_convention = convention;
    update_database_plotpoints();
  }
};

TEST(SameDirectionLines, LastCharactersDecideExactly) {
  EXPECT_TRUE(same_direction_lines("100N", "300N"));
  EXPECT_FALSE(same_direction_lines("100N", "5E"));
  EXPECT_FALSE(same_direction_lines("100n", "100N"));
  EXPECT_TRUE(same_direction_lines("", ""));
  EXPECT_FALSE(same_direction_lines("", "100N"));
}

TEST_F(StoredPlotPointsTest, DipoleSpacingIsTheSmallestPositiveDipoleAndFillsMissingOnes) {
  struct Case {
    std::vector<double> dipoles;  // < -1000: Null
    float spacing;
  };
  const std::vector<Case> cases{
      {{}, 100}, {{0, -5, -9999.5}, 100}, {{12.34, 50, -9999.5}, 12.34f}, {{0.04, -9999.5}, 0.04f}};
  for (const auto& c : cases) {
    db().Execute("DELETE FROM [Readings Data Table]");
    std::vector<int32_t> nulls;
    for (double d : c.dipoles) {
      const int32_t id = add({1, 0, 10, 20, 30}, {{"Dipole", d < -1000 ? Value() : Value(d)}});
      if (d < -1000) nulls.push_back(id);
    }
    run(0);
    EXPECT_FLOAT_EQ(import_state().survey_a_spacing, c.spacing);
    for (int32_t id : nulls) EXPECT_FLOAT_EQ(get(id, "Dipole").as_single(), c.spacing);
  }
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(StoredPlotPointsTest, PlotPointsFollowConventionAndArrayType) {
  struct Case {
    const char* what;
    int convention;
    Layout layout;
    double x;  // expected local plot-point x
  };
  const std::vector<Case> cases{
      {"dipole-dipole, centre of four", 0, {1, 0, 100, 300, 400}, 200},
      {"pole-dipole with C1 on P1", 0, {2, 100, 0, 100, 200}, 100},
      {"pole-dipole beyond its receiver", 0, {2, 500, 0, 100, 200}, 350},
      {"pole-dipole, weighted centre", 1, {2, 0, 0, 100, 200}, 75},
      {"Wenner: receiver midpoint", 2, {1, 0, 100, 300, 400}, 350},
      {"nearest pair, P1 outside", 5, {1, 0, 100, 300, 400}, 200},
      {"nearest pair, P1 on C2", 5, {1, 0, 100, 100, 200}, 50},
      {"Schlumberger under 0", 0, {11, -100, 100, -10, 10}, 0},
      {"cross-line dipole-dipole", 0, {1, 0, 100, 300, 400, "100N", "5E"}, 350},
      {"cross-line pole-pole at P1", 0, {5, 0, 0, 300, 0, "100N", "5E"}, 300},
      {"TEM at P2", 2, {4, 0, 0, 300, 400}, 400},
      {"MMR at P1", 0, {6, 0, 0, 300, 400}, 300},
      {"downhole at the receiver midpoint", 0, {1, 0, 100, 300, 400, "100N", "100N", 1}, 350},
  };
  for (const auto& c : cases) {
    db().Execute("DELETE FROM [Readings Data Table]");
    const int32_t id = add(c.layout);
    run(c.convention);
    EXPECT_DOUBLE_EQ(x(id), c.x) << c.what;
    EXPECT_DOUBLE_EQ(get(id, "MapPlotPointX").as_double(), c.x + 1000) << c.what;
  }
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(StoredPlotPointsTest, PolesLoseTheirDipoleLengthAndRipReadingsTheirDirection) {
  const int32_t pole_dipole = add({2, 0, 0, 100, 200});
  const int32_t pole_pole = add({5, 0, 0, 100, 0});
  const int32_t dipole_pole = add({8, 0, 50, 100, 0});
  const int32_t rip =
      add({9, 0, 0, 100, 130}, {{"MapP1Y", Value(60.0)}, {"RxOffsetX", Value(7.0f)}});
  const int32_t rip_point = add({9, 0, 0, 100, 100}, {{"RxOffsetX", Value(7.0f)}});
  run(0);
  EXPECT_EQ(get(pole_dipole, "TxDipole").as_double(), 0);
  EXPECT_EQ(get(pole_dipole, "RxDipole").as_double(), 50);
  EXPECT_EQ(get(pole_pole, "TxDipole").as_double(), 0);
  EXPECT_EQ(get(pole_pole, "RxDipole").as_double(), 0);
  EXPECT_EQ(get(dipole_pole, "RxDipole").as_double(), 0);
  EXPECT_EQ(get(dipole_pole, "TxDipole").as_double(), 50);
  // P1 (1100, 60) and P2 (1130, 20): 50 apart, from P2 towards P1.
  EXPECT_EQ(get(rip, "PlotPoint").as_double(), 200);
  EXPECT_EQ(get(rip, "PlotPointY").as_double(), 100);
  EXPECT_FLOAT_EQ(get(rip, "Dipole").as_single(), 50);
  EXPECT_FLOAT_EQ(get(rip, "RxOffsetX").as_single(), -0.6f);
  EXPECT_FLOAT_EQ(get(rip, "RxOffsetY").as_single(), 0.8f);
  EXPECT_EQ(get(rip_point, "Dipole").as_double(), 0);
  EXPECT_FLOAT_EQ(get(rip_point, "RxOffsetX").as_single(), 7);
}

TEST_F(StoredPlotPointsTest, AReadingThatCannotBePlacedIsSkippedAndThePassGoesOn) {
  const int32_t before = add({1, 0, 100, 300, 400});
  const int32_t broken = add({1, 0, 100, 300, 400}, {{"Tx2LineNumber", Value()}});
  const int32_t after = add({1, 0, 100, 300, 400});
  // A pole receiver stored with RxDipole 0 under the nearest-pair convention.
  const int32_t pole = add({5, 0, 0, 300, 0}, {{"RxDipole", Value(0.0f)}});
  run(5);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while updating the plotpoints: ", 0), 0u);
  EXPECT_TRUE(get(broken, "PlotPointX").is_null());
  EXPECT_DOUBLE_EQ(x(before), 200);
  EXPECT_DOUBLE_EQ(x(after), 200);
  EXPECT_DOUBLE_EQ(x(pole), 150);
  // The n-levels were recomputed afterwards, the broken reading's too.
  EXPECT_EQ(get(after, "NLevel").as_double(), 2);
  EXPECT_EQ(get(broken, "NLevel").as_double(), 2);
}

// The pseudodepth rules write with the plot points; where the file refuses the rules'
// write, they end there as they did in a pass of their own, and the plot points are
// written all the same.
TEST_F(StoredPlotPointsTest, WhenTheRulesCannotWriteTheyEndAndThePlotPointsAreStillWritten) {
  const int32_t first = add({1, 0, 100, 300, 400});
  const int32_t refused = add({1, 0, 100, 300, 400});
  const int32_t last = add({1, 0, 100, 300, 400});
  db::testing::run_on_file(file_,
                           "CREATE TRIGGER refuse BEFORE UPDATE OF ReadingSense ON [Readings "
                           "Data Table] WHEN NEW.ReadingID = " +
                               std::to_string(refused) +
                               " BEGIN SELECT RAISE(ABORT, 'the file refuses the change'); END");
  util::program_preferences().plotpoint_convention = 0;
  EXPECT_FALSE(update_database_plotpoints());
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while updating the plotpoints: ", 0), 0u);
  EXPECT_NE(prompt_->texts()[0].find("the file refuses the change"), std::string::npos);
  for (const int32_t id : {first, refused, last}) EXPECT_DOUBLE_EQ(x(id), 200) << id;
  EXPECT_EQ(get(first, "NLevel").as_double(), 2);
  EXPECT_EQ(get(refused, "NLevel").as_double(), 77);
  EXPECT_EQ(get(last, "NLevel").as_double(), 77);
}

// A reading already holding its plot point is not rewritten (the first one is, so that a
// file refusing the change still fails the pass); a changed value, or one the field holds
// as text, is.
TEST_F(StoredPlotPointsTest, OnlyTheReadingsThatChangeAreRewrittenAfterTheFirst) {
  std::vector<int32_t> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(add({1, 0, 100, 300, 400}));
  run(0);
  db::testing::run_on_file(file_,
                           "CREATE TABLE Rewritten (ID INTEGER); CREATE TRIGGER count AFTER "
                           "UPDATE ON [Readings Data Table] BEGIN INSERT INTO Rewritten VALUES "
                           "(NEW.ReadingID); END; UPDATE [Readings Data Table] SET PlotPointX = "
                           "999 WHERE ReadingID = " +
                               std::to_string(ids[2]) +
                               "; UPDATE [Readings Data Table] SET PlotPoint = '200 m' WHERE "
                               "ReadingID = " +
                               std::to_string(ids[4]) + "; DELETE FROM Rewritten");
  run(0);
  EXPECT_TRUE(prompt_->texts().empty()) << ::testing::PrintToString(prompt_->texts());
  std::vector<int32_t> rewritten;
  auto rs = db().OpenRecordset("SELECT ID FROM Rewritten ORDER BY ID");
  for (; !rs.IsEOF(); rs.MoveNext()) rewritten.push_back(rs.Fields(0).value().as_long());
  rs.Close();
  EXPECT_EQ(rewritten, (std::vector<int32_t>{ids[0], ids[2], ids[4]}));
  for (const int32_t id : ids) {
    EXPECT_DOUBLE_EQ(x(id), 200) << id;
    const Value p = get(id, "PlotPoint");
    ASSERT_EQ(p.kind(), kestrine::dao::ValueKind::Double) << id;
    EXPECT_EQ(p.as_double(), 200) << id;
  }
}

}  // namespace
}  // namespace orvex::import::testing
