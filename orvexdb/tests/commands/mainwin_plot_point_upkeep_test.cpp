// The whole-database plot-point upkeep: remote electrodes, downhole plot points,
// plot-point elevations, default electrode elevations, timers, and a failed lookup
// build leaving every stored coordinate as it was.
#include "../support/location_test_support.h"

#include "commands/plot_point_upkeep.h"
#include "util/runtime/program_preferences.h"

#include "debuglog/profiling_timers.h"

#include <string>
#include <vector>

namespace orvex::mainwin {
namespace {

using dbmaint::testing::Plane;
using dbmaint::testing::Value;
using Row = std::vector<std::pair<std::string, Value>>;

constexpr double kUnset = -1e32;

class PlotPointUpkeepTest : public dbmaint::testing::LocationTest {
 protected:
  void SetUp() override {
    LocationTest::SetUp();
    // The column the structure upgrade adds to every opened file.
    db().Execute("ALTER TABLE [Readings Data Table] ADD COLUMN MapPlotPointZ DOUBLE");
    db::reopen_readings_recordset();
  }
  // A dipole-dipole reading on line 5N with every value the plot-point pass reads.
  int32_t full_reading(const Row& overrides) {
    Row row = {{"RxDipole", Value(10.0)},
               {"TxDipole", Value(10.0)},
               {"Dipole", Value(10.0)},
               {"DownholeDataType", Value(0)}};
    const std::vector<std::pair<std::string, std::string>> electrodes = {
        {"C1", "TxLine"}, {"C2", "Tx2Line"}, {"P1", "RxLine"}, {"P2", "Rx2Line"}};
    double st = 100;
    for (const auto& [e, line] : electrodes) {
      row.push_back({line, Value("5N")});
      row.push_back({line + "Number", Value(5.0)});
      row.push_back({e, Value(st)});
      st += 10;
      for (const char* c : {"X", "Y", "Z"}) row.push_back({e + c, Value(0.0)});
      for (const char* c : {"X", "Y"}) row.push_back({"Map" + e + c, Value(0.0)});
      row.push_back({e + "ElectrodeID", Value(0)});
    }
    for (const auto& [name, value] : overrides) {
      bool replaced = false;
      for (auto& r : row)
        if (r.first == name) r.second = value, replaced = true;
      if (!replaced) row.push_back({name, value});
    }
    return reading(row);
  }
  // A downhole reading: every electrode keeps its own position, the plot point is P1's.
  int32_t downhole(double x, double y, double map_x, double map_y, Value stored_z) {
    Row row;
    for (const char* e : {"C1", "C2", "P1", "P2"})
      row.push_back({std::string(e) + "ElectrodeID", Value(1)});
    row.insert(row.end(), {{"P1X", Value(x)},
                           {"P1Y", Value(y)},
                           {"MapP1X", Value(map_x)},
                           {"MapP1Y", Value(map_y)},
                           {"MapPlotPointZ", stored_z}});
    return full_reading(row);
  }
  // Five stations on the plane z = 10 + 0.5 x + 0.25 y (map coordinates).
  void stations_on_plane() {
    int i = 0;
    for (auto [x, y] :
         {std::pair{0.0, 0.0}, {100.0, 0.0}, {0.0, 100.0}, {100.0, 100.0}, {40.0, 70.0}})
      station("T", ++i, x, y, x, y, 10 + 0.5 * x + 0.25 * y);
  }
};

TEST_F(PlotPointUpkeepTest, AnEmptyTableChangesNothingAndKeepsTheWorkingCopy) {
  db().Execute("CREATE TABLE [CurReading] (ReadingID LONG)");
  EXPECT_EQ(commands::Update_plot_points(), 0);
  EXPECT_TRUE(file_has_table("CurReading"));
  EXPECT_FALSE(file_has_table("LocationsWorkTable"));
}

TEST_F(PlotPointUpkeepTest, RemoteElectrodesDownholePlotPointsAndDefaultElevations) {
  util::program_preferences().DefaultElevation = 12.34f;
  struct RemoteCase {
    double c2;
    double expected;
  };
  std::vector<std::pair<int32_t, double>> remotes;
  for (const RemoteCase& c : {RemoteCase{-99999, 100}, {-1e32, 100}, {0, 0}})
    remotes.push_back({full_reading({{"C2", Value(c.c2)}}), c.expected});
  const int32_t unplaced = full_reading({{"TxLine", Value("")}, {"MapC1X", Value(555.0)}});
  const int32_t hole = downhole(3, 4, 1003, 1004, Value(8.0));
  const int32_t unset_z = full_reading({{"P2ElectrodeID", Value(2)},
                                        {"P2Z", Value(kUnset)},
                                        {"P1ElectrodeID", Value(2)},
                                        {"P1Z", Value(50.0)}});
  db().Execute("CREATE TABLE [CurReading] (ReadingID LONG)");
  EXPECT_EQ(commands::Update_plot_points(), 0);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_FALSE(file_has_table("CurReading"));
  for (const auto& [r, expected] : remotes) EXPECT_EQ(number(r, "C2"), expected) << r;
  EXPECT_EQ(number(unplaced, "MapC1X"), kUnset);
  EXPECT_EQ(number(unplaced, "MapP1X"), 120);  // line 5N, station 120: identity transform
  EXPECT_EQ(number(hole, "PlotPointX"), 3);
  EXPECT_EQ(number(hole, "PlotPointY"), 4);
  EXPECT_EQ(number(hole, "MapPlotPointX"), 1003);
  EXPECT_EQ(number(hole, "MapPlotPointY"), 1004);
  EXPECT_NEAR(number(unset_z, "P2Z"), 12.3, 1e-12);
  EXPECT_EQ(number(unset_z, "P1Z"), 50);
  // Timers 12 to 15 timed the run and its stages and now read in seconds.
  const double run = kestrine::debuglog::timer_total(12);
  EXPECT_GT(run, 0);
  EXPECT_LT(run, 60);
  for (int32_t t : {13, 14, 15}) EXPECT_LE(kestrine::debuglog::timer_total(t), run + 1e-3) << t;
}

struct ElevationCase {
  const char* what;
  bool grid;
  int32_t interpolation;
  bool placed;  // the plot point has a map position
  double expected;
  bool stored = true;  // the reading holds an elevation (8) before
};

TEST_F(PlotPointUpkeepTest, PlotPointElevationsFromGridsTheTriangulationOrTheStoredValue) {
  stations_on_plane();
  make_topography_table();
  // Local coordinates, around the plot point only: the stations keep their elevations.
  add_grid(0, 55, 25, 1, 11, 11, Plane{900, 0, 0});
  const double on_plane = 10 + 0.5 * 60 + 0.25 * 30;
  const std::vector<ElevationCase> cases = {
      {"triangulation over the stored value", false, 0, true, on_plane},
      {"a grid over the triangulation", true, 0, true, 900},
      {"only line interpolation: stored value kept", false, 1, true, 8},
      {"no interpolation: stored value kept", false, 2, true, 8},
      {"no interpolation: the grid still counts", true, 2, true, 900},
      {"an unplaced plot point is not triangulated", false, 0, false, 8},
      {"an unplaced plot point with a grid at its local position", true, 0, false, 900},
      {"nothing to interpolate from: a missing elevation is unset", false, 1, true, kUnset, false},
      {"a missing elevation from the triangulation", false, 0, true, on_plane, false},
  };
  for (const ElevationCase& c : cases) {
    SCOPED_TRACE(c.what);
    db().Execute("DELETE * FROM [Readings Data Table]");
    if (c.grid)
      open_topography();
    else
      dbmaint::topo_grid_list() = dbmaint::TopoGridList{};
    util::program_preferences().ElevationInterpolation = c.interpolation;
    const int32_t r = downhole(60, 30, c.placed ? 60 : kUnset, c.placed ? 30 : kUnset,
                               c.stored ? Value(8.0) : Value());
    EXPECT_EQ(commands::Update_plot_points(), 0);
    EXPECT_NEAR(number(r, "MapPlotPointZ"), c.expected, 1e-3);
  }
}

TEST_F(PlotPointUpkeepTest, AFailedLookupBuildLeavesEveryStoredCoordinateAsItWas) {
  const int32_t r = full_reading({{"C2", Value(-99999.0)},
                                  {"MapC1X", Value(555.0)},
                                  {"MapP2X", Value(556.0)},
                                  {"C1X", Value(7.0)}});
  // An engine error inside the build: its work table cannot be filled without Rx2Line.
  db().Execute("ALTER TABLE [Readings Data Table] DROP COLUMN Rx2Line");
  EXPECT_EQ(commands::Update_plot_points(), -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(
      prompt_->texts()[0].rfind("An error occurred while creating the location lookup table: ", 0),
      0u);
  EXPECT_EQ(number(r, "C2"), -99999);
  EXPECT_EQ(number(r, "MapC1X"), 555);
  EXPECT_EQ(number(r, "MapP2X"), 556);
  EXPECT_EQ(number(r, "C1X"), 7);
}

// A second upkeep rewrites the plot points of the readings that changed (and the first
// reading's, so that a file refusing the change still fails it), whether the stored
// values read as stored or one of them is held as text.
TEST_F(PlotPointUpkeepTest, ASecondUpkeepRewritesOnlyThePlotPointsThatChanged) {
  std::vector<int32_t> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(full_reading({}));
  ASSERT_EQ(commands::Update_plot_points(), 0);
  const double placed = number(ids[0], "PlotPointX");
  db::testing::run_on_file(survey().path,
                           "CREATE TABLE Rewritten (ID INTEGER); CREATE TRIGGER count AFTER "
                           "UPDATE OF PlotPoint ON [Readings Data Table] BEGIN INSERT INTO "
                           "Rewritten VALUES (NEW.ReadingID); END");
  struct Case {
    const char* what;
    std::string change;
    std::vector<int32_t> rewritten;
  };
  const std::string at = " WHERE ReadingID = ";
  const Case cases[] = {
      {"nothing changed", "SELECT 1", {ids[0]}},
      {"a plot point moved",
       "UPDATE [Readings Data Table] SET PlotPointX = 999" + at + std::to_string(ids[2]),
       {ids[0], ids[2]}},
      {"a value held as text",
       "UPDATE [Readings Data Table] SET NLevel = '1 level'" + at + std::to_string(ids[3]) +
           "; UPDATE [Readings Data Table] SET PlotPointY = 999" + at + std::to_string(ids[4]),
       {ids[0], ids[3], ids[4]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::testing::run_on_file(survey().path, c.change + "; DELETE FROM Rewritten");
    ASSERT_EQ(commands::Update_plot_points(), 0);
    std::vector<int32_t> rewritten;
    auto rs = db().OpenRecordset("SELECT ID FROM Rewritten ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) rewritten.push_back(rs.Fields(0).value().as_long());
    rs.Close();
    EXPECT_EQ(rewritten, c.rewritten);
    for (const int32_t id : ids) {
      EXPECT_EQ(number(id, "PlotPointX"), placed) << id;
      EXPECT_EQ(number(id, "PlotPointY"), number(ids[0], "PlotPointY")) << id;
      EXPECT_EQ(number(id, "NLevel"), number(ids[0], "NLevel")) << id;
    }
  }
}

// The elevation pass over more readings than it writes at once: every elevation that
// changes is written, each exactly once, and no other; with the elevations held as text
// (a column whose stored values cannot be compared) every reading is written.
TEST_F(PlotPointUpkeepTest, TheElevationPassWritesEachChangedElevationOfALongWalkOnce) {
  stations_on_plane();
  util::program_preferences().ElevationInterpolation = 0;
  struct Case {
    const char* what;
    const char* column;  // MapPlotPointZ's type
    bool every_reading_written;
  };
  const Case cases[] = {{"a Double column", "DOUBLE", false}, {"a text column", "TEXT(40)", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db().Execute("DELETE * FROM [Readings Data Table]");
    db().Execute("ALTER TABLE [Readings Data Table] DROP COLUMN MapPlotPointZ");
    db().Execute(std::string("ALTER TABLE [Readings Data Table] ADD COLUMN MapPlotPointZ ") +
                 c.column);
    db::reopen_readings_recordset();
    std::vector<int32_t> ids;
    for (int i = 0; i < 700; ++i) {
      const double x = (i % 25) * 4.0 + 1, y = (i / 25) * 3.5 + 1;
      ids.push_back(downhole(x, y, x, y, Value(8.0)));
    }
    ASSERT_EQ(commands::Update_plot_points(), 0);
    const auto elevations = [&] {
      std::vector<std::pair<kestrine::dao::ValueKind, std::string>> z;
      auto rs =
          db().OpenRecordset("SELECT MapPlotPointZ FROM [Readings Data Table] ORDER BY ReadingID");
      for (; !rs.IsEOF(); rs.MoveNext()) {
        const Value v = rs.Fields(0).value();
        z.emplace_back(v.kind(), v.is_null() ? std::string() : v.as_text());
      }
      rs.Close();
      return z;
    };
    const auto placed = elevations();
    ASSERT_EQ(placed.size(), ids.size());
    EXPECT_NEAR(number(ids[0], "MapPlotPointZ"), 10 + 0.5 * 1 + 0.25 * 1, 1e-9);
    // Readings spread over the walk lose their elevation, or hold another one.
    std::vector<int32_t> changed;
    std::string change;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (i % 7 != 3 && i % 11 != 5 && i != ids.size() - 1) continue;
      changed.push_back(ids[i]);
      change += "UPDATE [Readings Data Table] SET MapPlotPointZ = " +
                std::string(i % 7 == 3 ? "NULL" : "8") +
                " WHERE ReadingID = " + std::to_string(ids[i]) + "; ";
    }
    db::testing::run_on_file(
        survey().path, change +
                           "CREATE TABLE Rewritten (ID INTEGER); CREATE TRIGGER count AFTER "
                           "UPDATE OF MapPlotPointZ ON [Readings Data Table] BEGIN INSERT INTO "
                           "Rewritten VALUES (NEW.ReadingID); END");
    ASSERT_EQ(commands::Update_plot_points(), 0);
    std::vector<int32_t> rewritten;
    auto rs = db().OpenRecordset("SELECT ID FROM Rewritten ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) rewritten.push_back(rs.Fields(0).value().as_long());
    rs.Close();
    EXPECT_EQ(rewritten, c.every_reading_written ? ids : changed);
    EXPECT_EQ(elevations(), placed);
    db::testing::run_on_file(survey().path, "DROP TRIGGER count; DROP TABLE Rewritten");
  }
}

}  // namespace
}  // namespace orvex::mainwin
