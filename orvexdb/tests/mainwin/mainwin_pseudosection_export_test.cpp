// The pseudosection XYZ files: AppRes/Mx means at stored plot points (checked against
// the database's own aggregation), the shown pseudosection cell by cell, and downhole
// midpoints.
#include "location_export_test_support.h"

#include "dbmaint/optional_tables.h"
#include "mainwin/exports/pseudosection_export.h"

#include "support/comma_locale.h"

#include <QLocale>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace orvex::mainwin::testing {
namespace {

class PseudosectionExportTest : public LocationExportTest {
 protected:
  // A reading at a local and map plot point.
  void point_reading(double x, double y, double depth, bool use, bool use_res, bool use_ip,
                     Value res, Value mx, int32_t survey_type = 1, Columns extra = {}) {
    Columns c = {{"UseReading", Value(use)},
                 {"UseRes", Value(use_res)},
                 {"UseIP", Value(use_ip)},
                 {"SurveyType", Value(survey_type)},
                 {"PlotPointX", Value(x)},
                 {"PlotPointY", Value(y)},
                 {"MapPlotPointX", Value(x * 10)},
                 {"MapPlotPointY", Value(y * 10)},
                 {"PseudoDepth", Value(depth)},
                 {"ApparentResistivity", res},
                 {"Mx", mx},
                 {"RxLine", Value("L" + std::to_string(static_cast<int>(x)))},
                 {"PlotPoint", Value(x + 1000)}};
    c.insert(c.end(), extra.begin(), extra.end());
    reading(1, c);
  }
  static std::string f(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
  }
  // The mode 2 lines as the database itself aggregates the fixture, grouped by plot point.
  std::vector<std::string> expected_by_sql() {
    sqlite3* file = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file_.c_str(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const char* sql =
        "SELECT PlotPointX, PlotPointY, PseudoDepth, "
        "AVG(CASE WHEN UseReading<>0 AND UseRes<>0 AND ApparentResistivity>-9990 THEN "
        "ApparentResistivity END), "
        "AVG(CASE WHEN UseReading<>0 AND UseIP<>0 AND Mx>-9990 THEN Mx END) "
        "FROM [Readings Data Table] WHERE SurveyType<>4 GROUP BY PlotPointX, PlotPointY, "
        "PseudoDepth "
        "ORDER BY PlotPointX, PlotPointY, PseudoDepth";
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(file, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
    std::vector<std::string> lines;
    while (sqlite3_step(st) == SQLITE_ROW) {
      auto mean = [&](int col, int width) {
        const std::string t = sqlite3_column_type(st, col) == SQLITE_NULL
                                  ? "*"
                                  : f("%.2f", sqlite3_column_double(st, col));
        return std::string(static_cast<size_t>(width) - t.size(), ' ') + t;
      };
      lines.push_back(f("%10.1f", sqlite3_column_double(st, 0)) + "," +
                      f("%11.1f", sqlite3_column_double(st, 1)) + "," +
                      f("%11.1f", -sqlite3_column_double(st, 2)) + "," + mean(3, 10) + "," +
                      mean(4, 8));
    }
    sqlite3_finalize(st);
    sqlite3_close(file);
    return lines;
  }
};

TEST_F(PseudosectionExportTest, LocalPointMeansAgreeWithTheDatabaseAndLeaveMarkersOut) {
  point_reading(10, 0, 5, true, true, true, Value(100.0), Value(10.0));
  point_reading(10, 0, 5, true, true, true, Value(-9999.0), Value(-99999.0));  // markers
  point_reading(10, 0, 5, true, true, false, Value(250.0), Value(40.0));       // Mx not used
  point_reading(10, 0, 5, true, true, true, Value(), Value());                 // Null values
  point_reading(-20.5, 3, 12.3, false, true, true, Value(7.0), Value(7.0));    // all switched off
  point_reading(-20.5, 3, 12.3, true, false, false, Value(7.0), Value(7.0));
  point_reading(55, 0, 5, true, true, true, Value(1.0), Value(1.0), 4);  // TEM
  run_export(2, 0, "local.csv");
  const std::vector<std::string> lines = lines_of("local.csv");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(header_matches(lines[0], "Pseudosection locations for :", false)) << lines[0];
  EXPECT_EQ(lines[1], "         X,          Y,         Z,    AppRes,      Mx");
  const std::vector<std::string> data = data_lines("local.csv");
  EXPECT_EQ(data, expected_by_sql());
  EXPECT_EQ(data,
            (std::vector<std::string>{"     -20.5,        3.0,      -12.3,         *,       *",
                                      "      10.0,        0.0,       -5.0,    175.00,   10.00"}));
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "The AppRes/Mx pseudosection local coord locations have been exported"});
}

TEST_F(PseudosectionExportTest, ModelColumnsAppearOnlyForTwoDistinctStoredModels) {
  struct Case {
    Value first, second;
    const char* columns;
    const char* line;
  };
  const std::vector<Case> cases = {
      {Value(), Value(), "         X,          Y,         Z,    AppRes,      Mx",
       "       1.0,        0.0,       -1.0,      5.00,    2.00"},
      {Value(50.0), Value(50.0), "         X,          Y,         Z,    AppRes,      Mx",
       "       1.0,        0.0,       -1.0,      5.00,    2.00"},
      {Value(50.0), Value(-99999.0),
       "         X,          Y,         Z,    AppRes,      Mx, AppResMod,   MxMod",
       "       1.0,        0.0,       -1.0,      5.00,    2.00,     50.00,         *"},
  };
  for (const Case& c : cases) {
    db().Execute("DELETE * FROM [Readings Data Table]");
    point_reading(1, 0, 1, true, true, true, Value(5.0), Value(2.0), 1,
                  {{"ApparentResistivityModel", c.first}, {"MxModel", c.second}});
    point_reading(9, 0, 1, false, true, true, Value(5.0), Value(2.0), 1,
                  {{"ApparentResistivityModel", c.second}, {"MxModel", c.first}});
    prompt_->clear();
    const std::string name = "models" + std::to_string(&c - cases.data()) + ".csv";
    run_export(2, 0, name);
    const std::vector<std::string> lines = lines_of(name);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], c.columns);
    EXPECT_EQ(lines[2], c.line);
  }
}

TEST_F(PseudosectionExportTest, CommaDecimalLocaleLeavesTheFileAndItsSearchesAlone) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  point_reading(-1.5, 0.25, 2.5, true, true, true, Value(1234.5), Value(12.25), 1,
                {{"ApparentResistivityModel", Value(1.5)}});
  point_reading(-1.5, 0.25, 2.5, true, true, true, Value(1000.5), Value(10.5), 1,
                {{"ApparentResistivityModel", Value(2.5)}});
  run_export(2, 0, "comma.csv");
  QLocale::setDefault(previous);
  EXPECT_EQ(data_lines("comma.csv"),
            std::vector<std::string>{
                "      -1.5,        0.3,       -2.5,   1117.50,   11.38,      2.00"});
}

TEST_F(PseudosectionExportTest, SelectionKeepsTemOutUnlessItNamesTheSurveyType) {
  point_reading(1, 0, 1, true, true, true, Value(5.0), Value(2.0), 1);
  point_reading(2, 0, 1, true, true, true, Value(6.0), Value(3.0), 4);
  struct Case {
    std::string clause;
    size_t points;
  };
  const std::vector<Case> cases = {
      {"UseRes=Yes", 1}, {"SurveyType=4", 1}, {"SurveyType>0", 2}, {"", 1}};
  for (const Case& c : cases) {
    view::view_state().display_where_clause = c.clause;
    const std::string name = "sel" + std::to_string(&c - cases.data()) + ".csv";
    run_export(2, 1, name);
    EXPECT_EQ(data_lines(name).size(), c.points) << c.clause;
  }
}

TEST_F(PseudosectionExportTest, NoPointLeavesAnEmptyFileAndStillReportsCompletion) {
  point_reading(2, 0, 1, true, true, true, Value(6.0), Value(3.0), 4);
  run_export(2, 0, "empty.csv");
  EXPECT_EQ(read_file("empty.csv"), "");
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(PseudosectionExportTest, MapPointsWorkWithNegativeCoordinatesAndFallBackToTheDepth) {
  db().Execute("ALTER TABLE [Readings Data Table] ADD COLUMN MapPlotPointZ DOUBLE");
  db().GetTableDefs().Refresh();
  station(1, "L1", 0, 0, 0, 0, 0, 0);
  point_reading(-50, -2, 5, true, true, true, Value(100.0), Value(10.0), 1,
                {{"MapPlotPointZ", Value(300.0)}});
  point_reading(-50, -2, 5, true, true, true, Value(300.0), Value(-9999.0), 1,
                {{"MapPlotPointZ", Value(300.0)}});
  point_reading(4, 1, 7.5, true, true, true, Value(50.0), Value(5.0), 1,
                {{"MapPlotPointZ", Value(-1e32)}});
  point_reading(6, 1, 7.5, true, true, true, Value(60.0), Value(6.0), 1,
                {{"MapPlotPointZ", Value()}});
  open_shared_recordsets();
  run_export(3, 0, "map.csv");
  const std::vector<std::string> lines = lines_of("map.csv");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1],
            "      Line,   Station,    LocalX,     LocalY,         X,          Y,     Depth,       "
            "  Z,    AppRes,      Mx");
  EXPECT_EQ(lines[2],
            "      L-50,     950.0,     -50.0,      -2.0,    -500.0,      -20.0,       -5.0,      "
            "295.0,    200.00,   10.00");
  EXPECT_EQ(lines[3],
            "        L4,    1004.0,       4.0,       1.0,      40.0,       10.0,       -7.5,       "
            "-7.5,     50.00,    5.00");
  EXPECT_EQ(lines[4],
            "        L6,    1006.0,       6.0,       1.0,      60.0,       10.0,       -7.5,       "
            "-7.5,     60.00,    6.00");
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "The AppRes/Mx pseudosection map coords locations have been exported"});
}

TEST_F(PseudosectionExportTest, MapPointThatNoStoredReadingMatchesIsSkipped) {
  station(1, "L1", 0, 0, 0, 0, 0, 0);
  point_reading(1, 0, 1, true, true, true, Value(5.0), Value(2.0));
  open_shared_recordsets();
  // Added after the shared recordset was opened: its search does not see it.
  point_reading(3, 0, 1, true, true, true, Value(5.0), Value(2.0));
  run_export(3, 0, "skip.csv");
  const std::vector<std::string> lines = data_lines("skip.csv");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 10), "        L1");
}

// The shown pseudosection: plot point p, level l and the cell's first display reading.
class CurrentPseudosectionExportTest : public PseudosectionExportTest {
 protected:
  void SetUp() override {
    PseudosectionExportTest::SetUp();
    station(1, "L1", 0, 0, 0, 0, 0, 0);
    view::ViewState& s = view::view_state();
    s.plot_point_count = 2;
    s.level_count = 2;
    s.cell_reading_range.resize(2, 2, 2, -1);
    s.cell_values.resize(2, 2, 36, -99999.0f);
    s.window_cell_values.resize(2, 2, 3, -99999.0f);
    s.display_readings.assign(4, db::ReadingValues{});
    cell(1, 1, 1, -12.5f, 10, 5, 1.04);
    cell(2, 1, 2, 30.0f, 10, 5, 2.0, 1);        // masked when the mask is applied
    cell(1, 2, 3, -9999.0f, 20, -7, 1.0);       // missing
    s.display_readings[1].MapPlotPointZ = 100;  // reading 1 has a map elevation
    s.display_readings[2].MapPlotPointZ = -1e32;
    s.display_readings[3].MapPlotPointZ = -1e32;
    s.display_reading_count = 3;
  }
  void cell(int32_t level, int32_t point, int32_t reading, float value, double x, double y,
            double depth, int32_t mask = 0) {
    view::ViewState& s = view::view_state();
    s.cell_reading_range(level, point, 1) = reading;
    s.cell_reading_range(level, point, 2) = reading;
    for (int32_t k = 0; k <= 36; ++k) s.cell_values(level, point, k) = value;
    s.window_cell_values(level, point, 2) = value * 2;
    db::ReadingValues& r = s.display_readings[static_cast<size_t>(reading)];
    r.PlotPointX = x, r.PlotPointY = y, r.MapPlotPointX = x + 1000, r.MapPlotPointY = y - 1000;
    r.PseudoDepth = depth, r.DataMask = mask;
  }
};

TEST_F(CurrentPseudosectionExportTest, CellsFollowTheColourSectionMaskAndWindow) {
  struct Case {
    int16_t mode;
    int32_t code;
    bool mask;
    int32_t window;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {4,
       6,
       false,
       0,
       {"         X,          Y,         Z,    MxMod",
        "      10.0,        5.0,       -1.0,     12.50",
        "      10.0,        5.0,       -2.0,     30.00",
        "      20.0,       -7.0,       -1.0,         *"}},
      {4,
       5,
       true,
       0,
       {"         X,          Y,         Z,    Mx", "      10.0,        5.0,       -1.0,    -12.50",
        "      10.0,        5.0,       -2.0,         *",
        "      20.0,       -7.0,       -1.0,         *"}},
      {4,
       15,
       false,
       2,
       {"         X,          Y,         Z,    ", "      10.0,        5.0,       -1.0,    -25.00",
        "      10.0,        5.0,       -2.0,     60.00",
        "      20.0,       -7.0,       -1.0,         *"}},
      {5,
       1,
       false,
       0,
       {"         X,          Y,     Depth,         Z,    AppRes",
        "    1010.0,     -995.0,       -1.0,       99.0,    -12.50",
        "    1010.0,     -995.0,       -2.0,       -2.0,     30.00",
        "    1020.0,    -1007.0,       -1.0,       -1.0,         *"}},
  };
  for (const Case& c : cases) {
    startup_state().panel_colour_sections[0] = c.code;
    display::display_controls().Check_apply_mask = c.mask;
    display::display_state().display_window_index = c.window;
    const std::string name = "cells" + std::to_string(&c - cases.data()) + ".csv";
    run_export(c.mode, 0, name);
    std::vector<std::string> lines = lines_of(name);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(header_matches(lines[0], "Pseudosection locations for :", false));
    lines.erase(lines.begin());
    EXPECT_EQ(lines, c.lines) << c.mode << " " << c.code;
    EXPECT_EQ(shown().back(),
              c.mode == 4 ? "The current pseudosection local coord locations have been exported"
                          : "The current pseudosection map coords locations have been exported");
  }
}

TEST_F(CurrentPseudosectionExportTest, NoDataWritesTheTwoHeaderLines) {
  view::reset_view_state();
  startup_state().panel_colour_sections[0] = 1;
  run_export(4, 0, "none.csv");
  EXPECT_EQ(lines_of("none.csv").size(), 2u);
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "The current pseudosection local coord locations have been exported"});
}

TEST(ColourSectionColumnNames, NamedAndUnnamedCodes) {
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {1, "AppRes"},   {6, "MxMod"}, {13, "NumRecip"}, {16, "NumCgtP"}, {18, "PctRecipDiff"},
      {20, "FileNum"}, {0, ""},      {15, ""},         {17, ""},        {21, ""},
      {-3, ""}};
  for (const auto& [code, name] : cases) EXPECT_EQ(colour_section_column_name(code), name) << code;
}

class DownholeMidpointExportTest : public PseudosectionExportTest {
 protected:
  void SetUp() override {
    PseudosectionExportTest::SetUp();
    dbmaint::create_drillhole_collars_table();
    dbmaint::create_drillhole_electrodes_table();
  }
  void electrode(double hole, double station, double x, double y, double z) {
    db().Execute(
        "INSERT INTO [Drillhole Electrodes] (HoleID, HoleNumber, Station, X, Y, Z) VALUES ('DH1', "
        "?, ?, ?, ?, ?)",
        {Value(hole), Value(station), Value(x), Value(y), Value(z)});
  }
};

TEST_F(DownholeMidpointExportTest, WithoutDrillholesNothingIsAsked) {
  export_electrode_data(6, 0);
  EXPECT_EQ(shown(),
            std::vector<std::string>{
                "There are not enough drillholes defines to generate the required output"});
  EXPECT_TRUE(dialogs_->requests.empty());
}

TEST_F(DownholeMidpointExportTest, MidpointsOfSwitchedOffReadingsAndStarsForElectrodesWithoutRows) {
  db().Execute(
      "INSERT INTO [Drillhole Collars] (HoleID, HoleNumber, X, Y, RL) VALUES ('DH1', 1, 0, 0, 0)");
  electrode(1, 1, 10, 20, -30);
  electrode(1, 2, 12, 22, -50);
  electrode(1, 3, 0, 1, -2);
  electrode(1, 4, 2, 3, -4);
  db::close_table_recordset(survey().drillhole_electrodes);
  db::open_table_recordset(survey(), survey().drillhole_electrodes,
                           "SELECT * FROM [Drillhole Electrodes]");
  db::close_table_recordset(survey().drillhole_collars);
  db::open_table_recordset(survey(), survey().drillhole_collars,
                           "SELECT * FROM [Drillhole Collars]");
  const Columns geometry = {{"TxLine", Value("DH1")},
                            {"RxLine", Value("DH1")},
                            {"DownholeDataType", Value(1)},
                            {"TxLineNumber", Value(1.0)},
                            {"Tx2LineNumber", Value(1.0)},
                            {"RxLineNumber", Value(1.0)},
                            {"Rx2LineNumber", Value(1.0)},
                            {"C1", Value(1.0)},
                            {"C2", Value(2.0)},
                            {"P1", Value(3.0)}};
  Columns off = geometry;
  off.insert(off.end(), {{"UseReading", Value(false)},
                         {"UseRes", Value(true)},
                         {"P2", Value(4.0)},
                         {"ApparentResistivity", Value(123.45678)}});
  reading(1, off);
  Columns no_row = geometry;  // P2 at station 9, which has no electrode row
  no_row.insert(
      no_row.end(),
      {{"UseRes", Value(false)}, {"P2", Value(9.0)}, {"ApparentResistivity", Value(5.0)}});
  reading(1, no_row);
  Columns used = geometry;  // used for resistivity: not written
  used.insert(used.end(),
              {{"UseRes", Value(true)}, {"P2", Value(4.0)}, {"ApparentResistivity", Value(1.0)}});
  reading(1, used);
  run_export(6, 0, "dh.csv");
  const std::vector<std::string> lines = lines_of("dh.csv");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1],
            "       CmX,        CmY,       CmZ,       PmX,        PmY,       PmZ,    AppRes");
  EXPECT_EQ(lines[2],
            "     11.00,      21.00,    -40.00,      1.00,       2.00,     -3.00,    123.4568");
  EXPECT_EQ(lines[3],
            "     11.00,      21.00,    -40.00,         *,          *,         *,      5.0000");
  EXPECT_EQ(shown(),
            std::vector<std::string>{"The downhole electrode locations have been exported"});
}

}  // namespace
}  // namespace orvex::mainwin::testing
