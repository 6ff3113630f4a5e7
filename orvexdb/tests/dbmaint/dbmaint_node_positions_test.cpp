// Electrode positions per node for the site map, and the distinct plot points of a node.
#include "../support/survey_db_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_recordsets.h"
#include "dbmaint/locations/node_locations.h"
#include "dbmaint/survey/node_plot_points.h"
#include "processing/nodes/working_copy.h"

#include "dao/layer_state.h"
#include "debuglog/debug_log_state.h"

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace orvex::dbmaint {
namespace {

using db::testing::SurveyDbTest;
using kestrine::dao::Value;

// One electrode of a reading: x, y and elevation; no value for a Null x.
struct Electrode {
  std::optional<double> x;
  double y = 0, z = 0;
};

struct Reading {
  int32_t owner;
  std::string line;
  Electrode first, second;
};

class NodePositionsTest : public SurveyDbTest {
 protected:
  // A reading with its current electrodes at the map positions given and local positions
  // a tenth of them; the potential electrodes lie 1000 east of the current ones.
  void add_electrodes(const Reading& r) {
    const auto x = [](const Electrode& e, double scale, double shift) {
      return e.x ? Value(*e.x * scale + shift) : Value();
    };
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, TxLine, RxLine, MapC1X, MapC1Y, C1Z, MapC2X, "
        "MapC2Y, C2Z, C1X, C1Y, C2X, C2Y, MapP1X, MapP1Y, P1Z, MapP2X, MapP2Y, P2Z) VALUES (?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {Value(r.owner), Value(r.line), Value(r.line), x(r.first, 1, 0), Value(r.first.y),
         Value(r.first.z), x(r.second, 1, 0), Value(r.second.y), Value(r.second.z),
         x(r.first, 0.1, 0), Value(r.first.y / 10), x(r.second, 0.1, 0), Value(r.second.y / 10),
         x(r.first, 1, 1000), Value(r.first.y), Value(r.first.z), x(r.second, 1, 1000),
         Value(r.second.y), Value(r.second.z)});
  }
  struct Listed {
    int32_t position_count = -5, distinct_count = -5;
    std::vector<NodeLocation> positions;
    std::vector<int32_t> distinct;
  };
  Listed list(int16_t mode, const char* letter) {
    Listed l;
    initialise_locations(mode, letter, l.position_count, l.positions, l.distinct_count, l.distinct);
    return l;
  }
};

TEST_F(NodePositionsTest, CurrentElectrodesInMapCoordinatesComeFromOneRead) {
  add_electrodes({8, "100N", {100.0, 5, 1}, {200.0, 5, 2}});
  const Listed l = list(1, "C");
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "SELECT Owner,TxLine,MapC1X,MapC1Y,C1Z,MapC2X,MapC2Y,C2Z FROM [Readings Data Table];");
  ASSERT_EQ(l.position_count, 2);
  EXPECT_EQ(l.positions[0].node, 8);
  EXPECT_EQ(l.positions[0].x, 100.0);
  EXPECT_EQ(l.positions[0].y, 5.0);
  EXPECT_EQ(l.positions[0].elevation, 1.0);
  EXPECT_EQ(l.positions[1].x, 200.0);
  EXPECT_EQ(l.positions[1].elevation, 2.0);
  EXPECT_EQ(l.distinct_count, 2);
  EXPECT_EQ(l.distinct, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(prompt_->shown().empty());
}

// The one read gives the union query's rows, row for row and kind for kind, or leaves them
// to the query where its order would be the query's own choice or a value is not plain; read
// for both letters at once, each letter gives or leaves its own.
TEST_F(NodePositionsTest, OneReadGivesTheUnionQuerysRowsInItsOrder) {
  struct Case {
    const char* what;
    // Rows of (Owner, TxLine, MapC1X, MapC1Y, C1Z, MapC2X, MapC2Y, C2Z) as SQL values,
    // written beside the program's connection, which refuses text in a number column.
    std::vector<const char*> readings;
    bool one_read;
    // The rows' (RxLine, MapP1X, MapP1Y, P1Z, MapP2X, MapP2Y, P2Z); none: the current
    // electrodes' line and places.
    std::vector<const char*> potential = {};
    int potential_one_read = -1;  // -1: as the current electrodes
  };
  const std::vector<Case> cases{
      {"lines in mixed case, folded to lower case before they compare",
       {"8, '100N', 100, 0, 1, 200, 0, 1", "8, '100n', 100, 0, 1, 150, 0, 1",
        "8, 'a_1', 5, 0, 0, 6, 0, 0", "8, '_x', 5, 0, 0, 7, 0, 0", "8, 'A_1', 9, 0, 0, 6, 0, 0",
        "8, 'Zed', 1, 0, 0, 2, 0, 0", "8, '[b', 1, 0, 0, 3, 0, 0"},
       true},
      {"lines of numbers as text and a Null line",
       {"8, 20, 1, 1, 0, 2, 1, 0", "8, '100', 1, 1, 0, 2, 1, 0", "8, Null, 3, 1, 0, 4, 1, 0",
        "8, '9', 1, 2, 0, 1, 3, 0"},
       true},
      {"Null places, elevations and nodes",
       {"8, 'L', Null, 1, 1, 5, 1, 1", "8, 'L', 6, Null, 1, 7, 1, Null",
        "Null, 'L', 9, 1, 2, 10, 1, 2", "8, 'L', Null, Null, Null, Null, Null, Null"},
       true},
      {"coordinates and nodes as numbers in text and whole numbers",
       {"'8', 'L', '100.5', '2', 1, 100, 2, '3.25'", "9, 'L', 101, 2, 1, 102.0, 2, 1"},
       true},
      {"one electrode twice, once as the other electrode of another reading",
       {"8, 'L', 1, 1, 0, 2, 1, 0", "8, 'l', 2, 1, 0, 1, 1, 0", "8, 'L', 1, 1, 0, 1, 1, 0"},
       true},
      {"one place on two lines, each used by another node",
       {"8, 'A', 1, 1, 0, 2, 1, 0", "9, 'B', 1, 1, 0, 2, 1, 0"},
       true},
      {"one place of one line used by two nodes is the query's",
       {"9, 'A', 1, 1, 0, 2, 1, 0", "8, 'a', 1, 1, 0, 3, 1, 0"},
       false},
      {"one place of one line at two elevations is the query's",
       {"8, 'A', 1, 1, 5, 2, 1, 0", "8, 'A', 1, 1, 4, 3, 1, 0"},
       false},
      {"a coordinate that is no number is the query's",
       {"8, 'A', 'east', 1, 0, 2, 1, 0", "8, 'A', 1, 1, 0, 3, 1, 0"},
       false},
      {"a node that is no number is the query's", {"'n8', 'A', 1, 1, 0, 2, 1, 0"}, false},
      {"a node that is no whole number is the query's", {"8.5, 'A', 1, 1, 0, 2, 1, 0"}, false},
      {"a node beyond the node's range is the query's",
       {"8, 'A', 1, 1, 0, 2, 1, 0", "4294967296, 'A', 5, 1, 0, 6, 1, 0"},
       false},
      {"a line stored as bytes is the query's", {"8, X'41', 1, 1, 0, 2, 1, 0"}, false},
      {"an elevation that is no number is the query's", {"8, 'A', 1, 1, 'up', 2, 1, 0"}, false},
      {"no readings", {}, true},
      {"current electrodes left to their query beside potential ones from the read",
       {"9, 'A', 1, 1, 0, 2, 1, 0", "8, 'a', 1, 1, 0, 3, 1, 0"},
       false,
       {"'A', 1, 1, 0, 2, 1, 0", "'B', 1, 1, 0, 3, 1, 0"},
       true},
      {"a potential electrode that is no number leaves only them to their query",
       {"8, 'A', 1, 1, 0, 2, 1, 0", "8, 'B', 1, 1, 0, 3, 1, 0"},
       true,
       {"'A', 1, 1, 0, 2, 1, 0", "'A', 'west', 1, 0, 3, 1, 0"},
       false},
  };
  const auto old_query = [](const std::string& line, const std::string& letter) {
    const std::string xy = "Map" + letter, z = letter;
    return "SELECT DISTINCT Owner," + line + "," + xy + "1X," + xy + "1Y," + z +
           "1Z FROM [Readings Data Table] UNION SELECT DISTINCT Owner," + line + "," + xy + "2X," +
           xy + "2Y," + z + "2Z FROM [Readings Data Table] ORDER BY " + line + "," + xy + "1X," +
           xy + "1Y;";
  };
  const auto same_rows = [](const ElectrodeRows& got, const std::vector<ElectrodeRow>& expected) {
    ASSERT_EQ(got.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      const auto same = [](const Value& a, const Value& b) {
        EXPECT_EQ(a.kind(), b.kind());
        EXPECT_TRUE(a == b);
      };
      same(got.rows[i].node, expected[i].node);
      same(got.rows[i].x, expected[i].x);
      same(got.rows[i].y, expected[i].y);
      same(got.rows[i].elevation, expected[i].elevation);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_new_file();
    make_tables();
    for (std::size_t r = 0; r < c.readings.size(); ++r) {
      const std::string current = c.readings[r];
      const std::string potential =
          c.potential.empty() ? current.substr(current.find(", ") + 2) : c.potential[r];
      db::testing::run_on_file(
          file_,
          "INSERT INTO [Readings Data Table] (Owner, TxLine, MapC1X, MapC1Y, C1Z, MapC2X, "
          "MapC2Y, C2Z, RxLine, MapP1X, MapP1Y, P1Z, MapP2X, MapP2Y, P2Z) VALUES (" +
              current + ", " + potential + ")");
    }
    const BothElectrodeRows both = both_electrode_rows(db(), 1);
    EXPECT_TRUE(both.read);
    for (int i = 0; i < 2; ++i) {
      const std::string letter = i == 0 ? "C" : "P";
      SCOPED_TRACE(letter);
      const bool one_read =
          i == 0 || c.potential_one_read < 0 ? c.one_read : c.potential_one_read != 0;
      std::vector<ElectrodeRow> expected;
      bool any = false;
      {
        kestrine::dao::Recordset rs =
            db().OpenRecordset(old_query(i == 0 ? "TxLine" : "RxLine", letter));
        for (; !rs.IsEOF(); rs.MoveNext()) {
          any = true;
          const Value x = rs.Fields(2).value(), y = rs.Fields(3).value();
          if (!x.is_null() && !y.is_null())
            expected.push_back({rs.Fields(0).value(), x, y, rs.Fields(4).value()});
        }
      }
      // Read for this letter alone.
      const ElectrodeRows alone = electrode_rows(db(), 1, letter);
      EXPECT_EQ(alone.one_read, one_read);
      EXPECT_EQ(alone.any, any);
      same_rows(alone, expected);
      // Read with the other letter, as the listing takes it.
      const ElectrodeRows& read = both.letters[i];
      EXPECT_EQ(read.one_read, one_read);
      const ElectrodeRows with_other = read.one_read ? read : query_electrode_rows(db(), 1, letter);
      EXPECT_EQ(with_other.any, any);
      same_rows(with_other, expected);
    }
  }
}

TEST_F(NodePositionsTest, PositionsWithinATenthAreOnePlace) {
  struct Case {
    const char* what;
    std::vector<Reading> readings;
    int16_t mode;
    const char* letter;
    // Expected listed positions (node, x) and the distinct index.
    std::vector<std::pair<int32_t, double>> listed;
    std::vector<int32_t> distinct;
  };
  const std::vector<Case> cases{
      {"0.05 apart in x", {{8, "100N", {100.0, 0, 0}, {100.05, 0, 0}}}, 1, "C", {{8, 100.0}}, {0}},
      {"0.15 apart in x",
       {{8, "100N", {100.0, 0, 0}, {100.15, 0, 0}}},
       1,
       "C",
       {{8, 100.0}, {8, 100.15}},
       {0, 1}},
      {"0.05 apart in y, then 0.15",
       {{8, "100N", {100.0, 0, 0}, {100.0, 0.05, 0}},
        {8, "100N", {100.0, 0.2, 0}, {100.0, 0.2, 0}}},
       1,
       "C",
       {{8, 100.0}, {8, 100.0}},
       {0, 1}},
      {"elevation alone decides nothing",
       {{8, "100N", {100.0, 0, 1}, {100.0, 0, 9}}},
       1,
       "C",
       {{8, 100.0}},
       {0}},
      {"a Null x drops only that electrode",
       {{8, "100N", {std::nullopt, 0, 0}, {300.0, 0, 0}}},
       1,
       "C",
       {{8, 300.0}},
       {0}},
      {"local coordinates",
       {{8, "100N", {100.0, 0, 0}, {200.0, 0, 0}}},
       0,
       "C",
       {{8, 10.0}, {8, 20.0}},
       {0, 1}},
      {"potential electrodes",
       {{8, "100N", {100.0, 0, 0}, {200.0, 0, 0}}},
       1,
       "P",
       {{8, 1100.0}, {8, 1200.0}},
       {0, 1}},
      {"one place on two lines is listed on each",
       {{8, "100N", {100.0, 0, 0}, {150.0, 0, 0}}, {8, "200N", {100.0, 0, 0}, {100.0, 0, 0}}},
       1,
       "C",
       {{8, 100.0}, {8, 150.0}, {8, 100.0}},
       {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_new_file();
    make_tables();
    for (const Reading& r : c.readings) add_electrodes(r);
    const Listed l = list(c.mode, c.letter);
    ASSERT_EQ(l.position_count, static_cast<int32_t>(c.listed.size()));
    ASSERT_EQ(l.positions.size(), c.listed.size());
    for (std::size_t i = 0; i < c.listed.size(); ++i) {
      EXPECT_EQ(l.positions[i].node, c.listed[i].first) << i;
      EXPECT_NEAR(l.positions[i].x, c.listed[i].second, 1e-9) << i;
    }
    EXPECT_EQ(l.distinct_count, static_cast<int32_t>(c.distinct.size()));
    EXPECT_EQ(l.distinct, c.distinct);
  }
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(NodePositionsTest, OnePlaceUsedByTwoNodesIsListedTwiceAndDistinctOnce) {
  add_electrodes({8, "100N", {100.0, 0, 0}, {100.0, 0, 0}});
  add_electrodes({9, "100N", {100.0, 0, 0}, {100.0, 0, 0}});
  const Listed l = list(1, "C");
  ASSERT_EQ(l.position_count, 2);
  EXPECT_NE(l.positions[0].node, l.positions[1].node);
  EXPECT_EQ(l.distinct_count, 1);
  EXPECT_EQ(l.distinct, std::vector<int32_t>{0});
}

TEST_F(NodePositionsTest, NoReadingsLeavesTheCallersListsAsTheyWere) {
  int32_t positions = 3, distinct = 3;
  std::vector<NodeLocation> list{{1, 2, 3, 4}};
  std::vector<int32_t> index{7};
  initialise_locations(1, "C", positions, list, distinct, index);
  EXPECT_EQ(positions, 0);
  EXPECT_EQ(distinct, 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].elevation, 4);
  EXPECT_EQ(index, std::vector<int32_t>{7});
}

// Both letters listed together give what each letter's own listing gives, also where one
// of them fails part way: its error is shown and the other is still listed.
TEST_F(NodePositionsTest, BothElectrodesListedTogetherAsEachOnItsOwn) {
  add_electrodes({8, "100N", {100.0, 5, 1}, {200.0, 5, 2}});
  add_electrodes({9, "100n", {200.0, 5, 2}, {300.0, 5, 3}});
  add_electrodes({9, "200N", {std::nullopt, 0, 0}, {50.0, 6, 4}});
  const auto same = [](const LocationListing& both, const Listed& alone) {
    EXPECT_EQ(both.position_count, alone.position_count);
    EXPECT_EQ(both.distinct_count, alone.distinct_count);
    EXPECT_EQ(both.distinct_index, alone.distinct);
    ASSERT_EQ(both.positions.size(), alone.positions.size());
    for (std::size_t i = 0; i < both.positions.size(); ++i) {
      EXPECT_EQ(both.positions[i].node, alone.positions[i].node) << i;
      EXPECT_EQ(both.positions[i].x, alone.positions[i].x) << i;
      EXPECT_EQ(both.positions[i].y, alone.positions[i].y) << i;
      EXPECT_EQ(both.positions[i].elevation, alone.positions[i].elevation) << i;
    }
  };
  for (int16_t mode : {1, 0}) {
    SCOPED_TRACE(mode);
    LocationListing current, potential;
    initialise_electrode_locations(mode, current, potential);
    EXPECT_EQ(current.position_count, 5);
    same(current, list(mode, "C"));
    same(potential, list(mode, "P"));
  }
  EXPECT_TRUE(prompt_->shown().empty());
  // A Null elevation where the place is known fails the current electrodes' listing after
  // the rows before it; the potential electrodes are still listed in full.
  db().Execute("UPDATE [Readings Data Table] SET C2Z = Null WHERE Owner = 9");
  LocationListing current, potential;
  initialise_electrode_locations(1, current, potential);
  same(current, list(1, "C"));
  EXPECT_EQ(current.position_count, 3);
  same(potential, list(1, "P"));
  EXPECT_EQ(potential.position_count, 5);
  const std::vector<std::string> shown = prompt_->texts();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "An error occurred while initialising the locations: Invalid use of Null");
  EXPECT_EQ(shown[1], shown[0]);
}

TEST_F(NodePositionsTest, TracedAtDebugLevelOneWithTheDepthRestoredAlsoAfterAnError) {
  auto& log = kestrine::debuglog::debug_log_state();
  log.debug_log_path = path("orvexdb.debug");
  log.debug_level = 1;
  log.trace_depth = 2;
  add_electrodes({8, "100N", {100.0, 0, 0}, {200.0, 0, 0}});
  (void)list(1, "C");
  EXPECT_EQ(log.trace_depth, 2);
  // A Null elevation where the place is known fails the listing after the rows before it.
  db().Execute("UPDATE [Readings Data Table] SET C2Z = Null");
  const Listed failed = list(1, "C");
  EXPECT_EQ(log.trace_depth, 2);
  EXPECT_EQ(failed.position_count, 1);
  EXPECT_EQ(failed.positions.size(), 1u);
  // A letter that cannot name a column is refused before any statement is made.
  const Listed refused = list(1, "C1X,Owner FROM x;--");
  EXPECT_EQ(refused.position_count, 0);
  EXPECT_EQ(log.trace_depth, 2);

  const std::string text = read_file("orvexdb.debug");
  const std::regex start(R"(\d+ : \.\.\.start initialise_locations\r\n)");
  const std::regex exit(R"(\d+ : \.\.\.exit initialise_locations \d+\r\n)");
  EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), start), {}), 3) << text;
  EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), exit), {}), 3) << text;
  const std::vector<std::string> shown = prompt_->texts();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Debug started: " + path("orvexdb.debug"));
  EXPECT_EQ(shown[1], "An error occurred while initialising the locations: Invalid use of Null");
  EXPECT_EQ(shown[2],
            "An error occurred while initialising the locations: Invalid electrode letter");
}

class NodePlotPointsTest : public SurveyDbTest {
 protected:
  struct Result {
    int32_t count = -5;
    std::vector<double> points;
    int32_t status = 5;
  };
  Result plot_points(int32_t node) {
    Result r;
    get_node_plot_points(node, r.count, r.points, r.status);
    return r;
  }
};

TEST_F(NodePlotPointsTest, DistinctPlotPointsInWholeHundredths) {
  struct Case {
    const char* what;
    std::vector<double> stored;
    std::vector<double> expected;
  };
  const std::vector<Case> cases{
      {"round to hundredths", {10.006, 10.004}, {10.0, 10.01}},
      {"one hundredth twice", {10.004, 10.001}, {10.0}},
      {"next hundredths", {10.01, 10.0}, {10.0, 10.01}},
      {"half down to even", {2.125}, {2.12}},
      {"half up to even", {2.375}, {2.38}},
      {"negative and zero", {0.0, -12.5, 0.004}, {-12.5, 0.0}},
      {"unset plot points", {-1e32, 5.0, -1e31}, {5.0}},
      {"beyond 32-bit hundredths", {3e7, -3e7, 5.0, 21474836.47}, {5.0, 21474836.47}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_new_file();
    make_tables();
    const int32_t node = add_node("Line 1", 3);
    for (double p : c.stored) add_reading(node, p);
    const Result r = plot_points(node);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.count, static_cast<int32_t>(c.expected.size()));
    ASSERT_EQ(r.points.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_DOUBLE_EQ(r.points[i], c.expected[i]) << i;
  }
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "Select DISTINCT PlotPoint FROM [Readings Data Table] WHERE Owner = 8 ORDER BY "
            "PlotPoint");
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(NodePlotPointsTest, ANodeWithoutPlotPointsIsNoErrorAndANullPlotPointIs) {
  const int32_t empty = add_node("Line 1", 3);
  const int32_t unset = add_node("Line 2", 3);
  add_reading(unset, -1e32);
  for (int32_t node : {empty, unset}) {
    const Result r = plot_points(node);
    EXPECT_EQ(r.count, 0) << node;
    EXPECT_EQ(r.status, -1) << node;
  }
  EXPECT_TRUE(prompt_->shown().empty());

  const int32_t broken = add_node("Line 3", 3);
  add_reading(broken, 1.0);
  db().Execute("UPDATE [Readings Data Table] SET PlotPoint = Null WHERE Owner = ?",
               {Value(broken)});
  EXPECT_EQ(plot_points(broken).status, -1);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{
                "An error occurred while generating the plotpoints for the current node"});
}

// A plot point stored as other than a real, as a file written elsewhere may hold it, keeps
// the engine's order: its texts after every number, each read as the number it converts to.
TEST_F(NodePlotPointsTest, APlotPointStoredAsTextKeepsTheEnginesOrder) {
  const int32_t node = add_node("Line 1", 3);
  for (double p : {5.0, 1.0, 3.0}) add_reading(node, p);
  db::testing::run_on_file(db::survey_database().path,
                           "UPDATE [Readings Data Table] SET PlotPoint = 'x' WHERE PlotPoint = 3");
  const Result r = plot_points(node);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.points, (std::vector<double>{1.0, 5.0, 0.0}));
  EXPECT_EQ(r.count, 3);
}

TEST_F(NodePlotPointsTest, TheNodeOfTheWorkingCopyShowsItsEditedPlotPoints) {
  const int32_t shown_node = add_node("Line 1", 3);
  const int32_t other = add_node("Line 2", 3);
  for (double p : {1.0, 2.0}) {
    add_reading(shown_node, p);
    add_reading(other, p);
  }
  db::reopen_readings_recordset();
  processing::create_current_reading_table(shown_node);
  ASSERT_EQ(db::current_reading_dataset().node_id, shown_node);
  db().Execute("UPDATE [CurReading] SET PlotPoint = PlotPoint + 10");

  EXPECT_EQ(plot_points(shown_node).points, (std::vector<double>{11.0, 12.0}));
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "Select DISTINCT PlotPoint FROM [CurReading] ORDER BY PlotPoint;");
  EXPECT_EQ(plot_points(other).points, (std::vector<double>{1.0, 2.0}));
}

}  // namespace
}  // namespace orvex::dbmaint
