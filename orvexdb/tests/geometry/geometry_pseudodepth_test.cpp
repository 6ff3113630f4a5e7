// N-levels, pseudodepths, reading senses and plot points of stored readings by array
// type, downhole kind and plot-point convention.
#include "../support/survey_db_test_support.h"

#include "geometry/pseudosection/pseudodepth.h"
#include "util/runtime/program_preferences.h"

#include "dao/layer_state.h"

#include <sqlite3.h>

#include <optional>

namespace orvex::geometry::testing {
namespace {

using kestrine::dao::Value;
using Num = std::optional<double>;

struct PseudodepthGeometry {
  int survey_type;
  Num downhole;
  Num c1, c2, p1, p2;
  Num dipole;
  Num tx_dipole = 0.0;
};
struct Expected {
  int sense;
  Num nlevel, depth, plot_point;
};

class PseudodepthTest : public db::testing::SurveyDbTest {
 protected:
  static Value num(Num v) { return v ? Value(*v) : Value(); }
  // A reading with stored NLevel 77, PlotPoint 88 and ReadingSense 5; returns its ID.
  int32_t add(const PseudodepthGeometry& g, int32_t owner = 1) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, SurveyType, DownholeDataType, C1, C2, P1, P2, "
        "Dipole, TxDipole, RxLineNumber, NLevel, PlotPoint, PseudoDepth, ReadingSense, DataMask) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 4321, 77, 88, 99, 5, 0)",
        {Value(owner), Value(g.survey_type), num(g.downhole), num(g.c1), num(g.c2), num(g.p1),
         num(g.p2), num(g.dipole), num(g.tx_dipole)});
    auto rs = db().OpenRecordset("SELECT MAX(ReadingID) FROM [Readings Data Table]");
    return rs.Fields(0).value().as_long();
  }
  Expected stored(int32_t id) {
    auto rs = db().OpenRecordset(
        "SELECT ReadingSense, NLevel, PseudoDepth, PlotPoint FROM [Readings Data Table] WHERE "
        "ReadingID = ?",
        {Value(id)});
    auto get = [&](int i) {
      return rs.Fields(i).value().is_null() ? Num() : Num(rs.Fields(i).value().as_double());
    };
    return {rs.Fields(0).value().as_long(), get(1), get(2), get(3)};
  }
};

TEST_F(PseudodepthTest, RulesByArrayTypeDownholeKindAndConvention) {
  struct Case {
    const char* what;
    int convention;
    PseudodepthGeometry g;
    Expected e;
  };
  const Num none;
  const std::vector<Case> cases{
      {"TEM", 0, {4, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0}, {1, 77, 0, 88}},
      {"pole-dipole forward", 0, {2, 0.0, 0.0, 0.0, 100.0, 200.0, 100.0}, {1, 1, 50, 88}},
      {"pole-dipole reverse", 0, {2, 0.0, 500.0, 0.0, 100.0, 200.0, 100.0}, {-1, 3, 150, 88}},
      {"pole-dipole point receiver", 0, {2, 0.0, 0.0, 0.0, 100.0, 100.0, 50.0}, {1, 2, 50, 88}},
      {"pole-dipole point receiver, no dipole",
       0,
       {2, 0.0, 0.0, 0.0, 100.0, 100.0, 0.0},
       {1, 77, 50, 88}},
      {"pole-dipole straddling", 0, {2, 0.0, 130.0, 0.0, 100.0, 200.0, 100.0}, {0, 0.3, 15, 88}},
      {"pole-dipole unit receiver", 0, {2, 0.0, 10.5, 0.0, 10.0, 11.0, 1.0}, {5, 10.5, 10.5, 88}},
      {"dipole-dipole", 0, {1, 0.0, 0.0, 100.0, 300.0, 400.0, 100.0}, {1, 2, 100, 88}},
      {"dipole-dipole, Bipole", 4, {1, 0.0, 0.0, 100.0, 300.0, 400.0, 100.0}, {1, 3, 150, 88}},
      {"dipole-dipole, receiver reversed",
       0,
       {1, 0.0, 0.0, 100.0, 400.0, 300.0, 100.0},
       {1, -3, 150, 88}},
      {"dipole-dipole straddling",
       0,
       {1, 0.0, 150.0, 250.0, 100.0, 200.0, 100.0},
       {0, -0.5, 25, 88}},
      {"1 m dipole-dipole follows the family", 0, {1, 0.0, 5.0, 6.0, 8.0, 9.0, 1.0}, {1, 2, 1, 88}},
      {"unit transmitter, no receiver", 0, {1, 0.0, 5.0, 6.0, none, none, 1.0}, {5, 1, 0.5, 88}},
      {"unit transmitter, P2 missing", 0, {1, 0.0, 5.0, 6.0, 8.0, none, 1.0}, {5, 1, 0.5, 88}},
      {"unit transmitter, P1 unset", 0, {1, 0.0, 5.0, 6.0, -99999.0, 9.0, 1.0}, {5, 1, 0.5, 88}},
      {"unit transmitter, downhole", 0, {1, 1.0, 5.0, 6.0, 8.0, 9.0, 1.0}, {1, 2, 1, 88}},
      {"Schlumberger", 0, {11, 0.0, -100.0, 100.0, -10.0, 10.0, 20.0}, {1, 4.5, 55, 88}},
      {"crosshole", 0, {1, 3.0, 10.0, 20.0, 50.0, 60.0, 10.0}, {1, 30, 15, 35}},
      {"crosshole pole-dipole follows pole-dipole",
       0,
       {2, 3.0, 0.0, 0.0, 100.0, 200.0, 100.0},
       {1, 1, 50, 88}},
      {"CSEM", 0, {10, 0.0, 0.0, 1000.0, 1500.0, 1600.0, 100.0, 1000.0}, {1, 0.5, 250, 1250}},
      {"gradient with Null P1", 0, {3, 0.0, 0.0, 1000.0, none, 600.0, 100.0}, {1, 1, none, none}},
      {"RIP", 0, {9, 0.0, 0.0, 0.0, 100.0, 140.0, 40.0}, {1, 1, 20, 4321}},
      {"pole-pole", 0, {5, 0.0, 300.0, 0.0, 100.0, 0.0, 50.0}, {-1, 4, 100, 88}},
      {"dipole-pole straddling", 0, {8, 0.0, 0.0, 100.0, 30.0, 0.0, 10.0}, {0, -3, 15, 88}},
      {"Null survey type", 0, {-1, 0.0, 0.0, 100.0, 300.0, 400.0, 100.0}, {1, 2, 100, 88}},
  };
  for (const auto& c : cases) {
    db().Execute("DELETE FROM [Readings Data Table]");
    util::program_preferences().plotpoint_convention = c.convention;
    const int32_t id = add(c.g);
    if (c.g.survey_type < 0) db().Execute("UPDATE [Readings Data Table] SET SurveyType = NULL");
    recalc_pseudodepth(survey(), "");
    const Expected got = stored(id);
    EXPECT_EQ(got.sense, c.e.sense) << c.what;
    auto near = [](Num a, Num b) {
      return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-9);
    };
    EXPECT_TRUE(near(got.nlevel, c.e.nlevel)) << c.what << " NLevel " << got.nlevel.value_or(-1);
    EXPECT_TRUE(near(got.depth, c.e.depth)) << c.what << " PseudoDepth " << got.depth.value_or(-1);
    EXPECT_TRUE(near(got.plot_point, c.e.plot_point))
        << c.what << " PlotPoint " << got.plot_point.value_or(-1);
  }
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(PseudodepthTest, TheConditionSelectsTheRowsAndIsLeftInCurrentSql) {
  const PseudodepthGeometry dd{1, 0.0, 0.0, 100.0, 300.0, 400.0, 100.0};
  const int32_t in_node = add(dd, 12);
  const int32_t other = add(dd, 13);
  recalc_pseudodepth(survey(), "Owner = 12");
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "Select * FROM [Readings Data Table] WHERE Owner = 12");
  EXPECT_EQ(stored(in_node).nlevel, Num(2));
  EXPECT_EQ(stored(other).nlevel, Num(77));
  recalc_pseudodepth(survey(), "NoSuchColumn = 1 AND");
  recalc_pseudodepth(survey(), "Owner = 99");
  EXPECT_EQ(stored(other).nlevel, Num(77));
  recalc_pseudodepth(survey(), "");
  EXPECT_EQ(kestrine::dao::layer_state().current_sql, "Select * FROM [Readings Data Table]");
  EXPECT_EQ(stored(other).nlevel, Num(2));
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(PseudodepthTest, ARowThatCannotBeSavedReachesTheCallerAndKeepsItsValues) {
  const PseudodepthGeometry dd{1, 0.0, 0.0, 100.0, 300.0, 400.0, 100.0};
  const int32_t first = add(dd);
  const int32_t locked = add(dd);
  const int32_t last = add(dd);
  // The file refuses the row's update, as a full disk or a locked database would; the
  // statement goes beside the program's connection, since its SQL has no triggers.
  sqlite3* file = nullptr;
  ASSERT_EQ(sqlite3_open(survey().path.c_str(), &file), SQLITE_OK);
  const std::string trigger =
      "CREATE TRIGGER refuse BEFORE UPDATE ON \"Readings Data Table\" WHEN OLD.ReadingID = " +
      std::to_string(locked) + " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
  const int rc = sqlite3_exec(file, trigger.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(file);
  ASSERT_EQ(rc, SQLITE_OK);

  EXPECT_THROW(recalc_pseudodepth(survey(), ""), kestrine::dao::Error);
  EXPECT_EQ(stored(first).nlevel, Num(2));
  EXPECT_EQ(stored(locked).nlevel, Num(77));
  EXPECT_EQ(stored(locked).sense, 5);
  EXPECT_EQ(stored(last).nlevel, Num(77));
  EXPECT_TRUE(prompt_->shown().empty());
}

}  // namespace
}  // namespace orvex::geometry::testing
