// The station-location run: the checks of the dialog's choices, line decoding, the
// points of a text file and of a Geosoft database, matching against the stored stations,
// the write-back at the end of an Import, and "Get XY limits from database".
#include "location_import_test_support.h"

#include "dbmaint/locations/location_lookup.h"
#include "dbmaint/locations/location_state.h"
#include "dbmaint/locations/station_list.h"
#include "util/runtime/event_pump.h"

#include "gx/gx_session.h"

#include <cmath>

namespace orvex::import {
namespace {

using testing::LocationImportTest;
using Outcome = LocationImportRun::Outcome;
using Double = orvex::testing::GxDatabaseDouble;

class LocationRunTest : public LocationImportTest {
 protected:
  // A dialog on a text file with line, station, X, Y, Z in columns 1 to 5.
  LocationImportDialog& text_dialog(const std::string& bytes) {
    return dialog_on("points.dat", bytes);
  }
  Outcome run(int32_t index) { return LocationImportRun(dialog_).run(index); }
};

TEST_F(LocationRunTest, LocationChecksRefuseWithTheirMessage) {
  struct Case {
    std::string name;
    std::function<void(LocationImportDialog&)> set;
    std::string message;  // empty: the check passes and the Scan completes
  };
  const Case cases[] = {
      {"missing file", [](auto& d) { d.location_file_name += ".gone"; },
       "The specified data file does not exist"},
      {"first line text", [](auto& d) { d.nhead_box = "x"; },
       "The number of the first data line is not numeric"},
      {"first line 0", [](auto& d) { d.nhead_box = "0"; },
       "The number of the first data line must be positive"},
      {"x without y", [](auto& d) { d.map_y_column = 0; },
       "You have specified a Map X coordinate, but not a Map Y coordinate"},
      {"y without x", [](auto& d) { d.map_x_column = 0; },
       "You have specified a Map Y coordinate, but not a Map X coordinate"},
      {"style 1 no x",
       [](auto& d) {
         d.import_style = 1;
         d.map_x_column = d.map_y_column = 0;
       },
       "You must specify Map coordinate data columns"},
      {"style 1 no z",
       [](auto& d) {
         d.import_style = 1;
         d.elevation_column = 0;
       },
       "No elevation column has been defined"},
      {"no line",
       [](auto& d) {
         d.line_column = 0;
         d.line_number_box = " ";
       },
       "You have not specified how the Line number is defined"},
      {"no station", [](auto& d) { d.station_column = 0; },
       "You must specify a Station data column"},
      {"nothing to import",
       [](auto& d) { d.map_x_column = d.map_y_column = d.elevation_column = 0; },
       "You have not defined any meaningful location and/or elevation data to import"},
      {"x offset", [](auto& d) { d.map_x_boxes[1] = "a"; },
       "The specified x coordinate offset is not valid"},
      {"x scale tiny", [](auto& d) { d.map_x_boxes[2] = "0.00009"; },
       "The specified x coordinate scale is not valid"},
      {"x scale -1", [](auto& d) { d.map_x_boxes[2] = "-1"; }, ""},
      {"y scale", [](auto& d) { d.map_y_boxes[2] = "0"; },
       "The specified y coordinate scale is not valid"},
      {"z scale 0.01", [](auto& d) { d.zpos_boxes[2] = "0.01"; },
       "The specified elevation scale is not valid"},
      {"z scale -1", [](auto& d) { d.zpos_boxes[2] = "-1"; },
       "The specified elevation scale is not valid"},
      {"z scale 0.01001", [](auto& d) { d.zpos_boxes[2] = "0.01001"; }, ""},
      {"z offset", [](auto& d) { d.zpos_boxes[1] = ""; },
       "The specified elevation offset is not valid"},
      {"min elevation", [](auto& d) { d.min_elevation_box = "low"; },
       "The specified minimum elevation is not valid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt_->clear();
    LocationImportDialog& d = text_dialog("100N 250 1 2 3\n");
    c.set(d);
    const std::string before = table_state();
    const Outcome outcome = LocationImportRun(d).run(LocationImportRun::kImport);
    if (c.message.empty()) {
      EXPECT_EQ(outcome, Outcome::completed);
      continue;
    }
    EXPECT_EQ(outcome, Outcome::refused);
    EXPECT_EQ(shown(), std::vector<std::string>{c.message});
    EXPECT_EQ(table_state(), before);
  }
  // An empty file name: nothing happens.
  prompt_->clear();
  dialog_.location_file_name.clear();
  EXPECT_EQ(run(LocationImportRun::kImport), Outcome::nothing);
  EXPECT_TRUE(shown().empty());
}

TEST_F(LocationRunTest, LocationDecodeLineGivesLabelAndValue) {
  struct Case {
    std::string text;
    int32_t option;
    int32_t status;
    std::string label;
    double value;
    std::vector<std::string> messages;
  };
  const std::string bad = "The supplied Line number value is not valid";
  const Case cases[] = {
      {"100", 0, 0, "100N", 100, {}},         {"100S", 0, 0, "100S", -100, {}},
      {"-100S", 0, 0, "100N", 100, {}},       {"-100", 1, 0, "100W", -100, {}},
      {"-100N", 0, 0, "100S", -100, {}},      {"100", 3, 0, "100W", -100, {}},
      {"100", 2, 0, "100S", -100, {}},        {"L100.0", 0, 0, "100N", 100, {}},
      {"25.5E", 0, 0, "25.5E", 25.5, {}},     {"1-2", 0, -1, "-99999", -1e32, {bad}},
      {"ABC", 0, -1, "-99999", -1e32, {bad}}, {"N", 0, -1, "-99999", -1e32, {}},
      {"", 0, -1, "-99999", -1e32, {}},       {std::string(40, '1'), 0, -1, "-99999", -1e32, {bad}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    prompt_->clear();
    LocationImportDialog d;
    d.line_direction_option = c.option;
    std::string text = c.text;
    int32_t status = 7;
    LocationImportRun(d).decode_line(text, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(d.line_label, c.label);
    EXPECT_DOUBLE_EQ(d.line_value, c.value);
    EXPECT_EQ(shown(), c.messages);
  }
}

TEST_F(LocationRunTest, LocationTextPointsSkipCommentsAndFollowLineHeaders) {
  LocationImportDialog& d = text_dialog(
      "first line is skipped\n"
      "! comment\n"
      "/ comment\n"
      "\\ comment\n"
      "\n"
      "\\LINE 100\n"
      ",5,250,1000,2000,10\n"
      "Line 200\n"
      "5,,1000,2000,10\n"    // no station: skipped
      "5,260,,2000,10\n"     // no X: skipped
      "5,270,1000,2000,,\n"  // no elevation: kept, unset
      "5 280\n");            // too few fields: skipped
  d.nhead_box = "2";
  d.line_column = 0;
  d.station_column = 2;
  d.geosoft_line = true;
  d.line_direction_option = 1;  // line is local E
  ASSERT_EQ(run(LocationImportRun::kImport), Outcome::completed);
  EXPECT_EQ(shown().back(), "Import complete. Number of points saved: 2");
  const auto rows = numbers();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(lines(), (std::vector<std::string>{"100E", "200E"}));
  // Line 100E, station 250: local X 100, local Y 250.
  EXPECT_EQ(rows[0], (std::vector<double>{1, 250, 100, 250, 1000, 2000, 10}));
  EXPECT_EQ(rows[1], (std::vector<double>{2, 270, 200, 270, 1000, 2000, -1e32}));
  EXPECT_EQ(d.listing_text,
            "     Line  Station   LocalX   LocalY       MapX       MapY  Elevation\r\n"
            "     100E      250      100      250     1000.0     2000.0      10.00\r\n"
            "     200E      270      200      270     1000.0     2000.0          *\r\n");
  EXPECT_EQ(dbmaint::location_state().stored_location_count, 2);
}

// The survey file and its write-ahead log, byte for byte.
std::string file_bytes_of(const std::string& path) {
  std::string all;
  for (const std::string& p : {path, path + "-wal"}) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    all += s.str();
  }
  return all;
}

TEST_F(LocationRunTest, LocationLineThatCannotBeDecodedStopsAndWritesNothing) {
  add_station(1, "100N", 250, 250, 100, 1, 2, 3);
  const std::string file_before = file_bytes_of(file_);
  const std::string before = table_state();
  const std::string settings_before = settings_bytes();
  text_dialog("100N 250 10 20 30\n1-2 260 10 20 30\n300N 270 10 20 30\n");
  EXPECT_EQ(run(LocationImportRun::kImport), Outcome::stopped);
  EXPECT_EQ(shown(), (std::vector<std::string>{"The supplied Line number value is not valid",
                                               "Error decoding the line number: 1-2"}));
  EXPECT_EQ(table_state(), before);
  EXPECT_EQ(file_bytes_of(file_), file_before);
  EXPECT_EQ(settings_bytes(), settings_before);
  EXPECT_EQ(dbmaint::location_state().stored_location_count, 0);
  EXPECT_FALSE(dialog_.hourglass);
  EXPECT_FALSE(dialog_.progress_visible);
}

// Without a line column and Geosoft headers the typed line holds for every point.
TEST_F(LocationRunTest, LocationTypedLineHoldsForEveryPoint) {
  LocationImportDialog& d = text_dialog("250 10 20 30\n260 11 21 31\n");
  d.line_column = 0;
  d.station_column = 1;
  d.map_x_column = 2;
  d.map_y_column = 3;
  d.elevation_column = 4;
  d.line_number_box = " 50e ";
  ASSERT_EQ(run(LocationImportRun::kImport), Outcome::completed);
  EXPECT_EQ(lines(), (std::vector<std::string>{"50E", "50E"}));
  EXPECT_EQ(numbers()[1], (std::vector<double>{2, 260, 50, 260, 11, 21, 31}));
}

// An empty line field cannot be decoded: the run stops after the one message.
TEST_F(LocationRunTest, LocationEmptyLineFieldStopsTheRun) {
  text_dialog(",100N,250,10,20,30\n,,260,10,20,30\n");
  EXPECT_EQ(run(LocationImportRun::kImport), Outcome::stopped);
  EXPECT_EQ(shown(), std::vector<std::string>{"Error decoding the line number: "});
  EXPECT_TRUE(numbers().empty());
}

TEST_F(LocationRunTest, LocationPointsMatchStoredStations) {
  struct Case {
    std::string name;
    int32_t style;
    bool map_coordinates;
    std::function<void(LocationImportDialog&)> set;
    std::string file;
    std::vector<std::vector<double>> rows;
    std::vector<std::string> lines;
  };
  const double u = -1e32;
  const Case cases[] = {
      {"by line and station",
       0,
       false,
       {},
       "100N 250 10 20 30\n100N 251.5 11 21 31\n",
       {{1, 250.4, 250, 100, 10, 20, 30},
        {2, 7, 7, 7, 7, 7, 7},
        {3, 251.5, 251.5, 100, 11, 21, 31}},
       {"100N", "100n", "100N"}},
      {"duplicates update one row",
       0,
       false,
       {},
       "100N 250 10 20 30\n100N 250 11 21 31\n",
       {{1, 250.4, 250, 100, 11, 21, 31}, {2, 7, 7, 7, 7, 7, 7}},
       {"100N", "100n"}},
      {"elevation only keeps map positions",
       0,
       false,
       [](auto& d) {
         d.map_x_column = d.map_y_column = 0;
         d.elevation_column = 3;
       },
       "100N 250 50\n100N 300 60\n",
       {{1, 250.4, 250, 100, 1, 2, 50}, {2, 7, 7, 7, 7, 7, 7}, {3, 300, 300, 100, u, u, 60}},
       {"100N", "100n", "100N"}},
      {"elevation at the minimum",
       0,
       false,
       [](auto& d) { d.min_elevation_box = "30"; },
       "100N 250 10 20 30\n100N 300 10 20 30\n",
       {{1, 250.4, 250, 100, 10, 20, 3}, {2, 7, 7, 7, 7, 7, 7}, {3, 300, 300, 100, 10, 20, u}},
       {"100N", "100n", "100N"}},
      {"by local position",
       1,
       false,
       [](auto& d) {
         d.map_x_column = 1;
         d.map_y_column = 2;
         d.elevation_column = 3;
       },
       "100.5 200.5 40\n500 600 50\n",
       {{1, 250.4, 100.5, 200.5, 1, 2, 40}, {2, 7, 7, 7, 7, 7, 7}, {3, u, 500, 600, u, u, 50}},
       {"100N", "100n", "-99999"}},
      {"by map position",
       1,
       true,
       [](auto& d) {
         d.map_x_column = 1;
         d.map_y_column = 2;
         d.elevation_column = 3;
       },
       "1.5 2.5 40\n",
       {{1, 250.4, 100, 200, 1.5, 2.5, 40}, {2, 7, 7, 7, 7, 7, 7}},
       {"100N", "100n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case from the dialog's defaults: the choices an earlier case saved go.
    std::filesystem::remove_all(path("config"));
    db().Execute("DELETE * FROM [Stations Table]");
    add_station(1, "100N", 250.4, 100, 200, 1, 2, 3);
    add_station(2, "100n", 7, 7, 7, 7, 7, 7);
    db().Execute("UPDATE [Stations Table] SET LocalX = 250, LocalY = 100 WHERE ID = 1");
    if (c.style == 1)
      db().Execute("UPDATE [Stations Table] SET LocalX = 100, LocalY = 200 WHERE ID = 1");
    survey().stations.rs.Requery();
    LocationImportDialog& d = text_dialog(c.file);
    d.import_style = c.style;
    d.display_topography = c.map_coordinates;
    if (c.set) c.set(d);
    ASSERT_EQ(run(LocationImportRun::kImport), Outcome::completed);
    EXPECT_EQ(numbers(), c.rows);
    EXPECT_EQ(lines(), c.lines);
  }
}

// Each point is matched against the stations of its own line only (spelled exactly as
// stored: the file's "100n" reads as 100N), those the survey held and those the run
// added before it, and by position
// against the first entry within 1 where it stands now, also after a point of the same
// run moved it: lines that differ by letter case or share station numbers, a line whose
// close stations would narrow another's window, stations on both sides of 0.
TEST_F(LocationRunTest, PointsFindTheEntriesOfTheirLineOrPosition) {
  const double u = -1e32;
  struct Case {
    std::string name;
    int32_t style;
    std::string file;
    std::vector<std::vector<double>> rows;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"by line and station",
       0,
       "200N 0 30 31 32\n"     // the station 0 of 200N, not of 100N
       "100N 0.5 40 41 42\n"   // 100N's window is its own: 100n's close stations stay out
       "100N 25.3 50 51 52\n"  // the other station of 100N
       "300N 0 60 61 62\n"     // a new line
       "300N 0.75 70 71 72\n"  // the run's own station tells the spacing: a second one
       "300N 0.7 80 81 82\n"   // the nearer of the two the run added
       "200N 0 90 91 92\n",
       {{1, 0, 0.5, 100, 40, 41, 42},
        {2, 0.2, 0.2, 100, 2, 2, 2},
        {3, 0, 0, 200, 90, 91, 92},
        {4, 25, 25.3, 100, 50, 51, 52},
        {5, 0.1, 0.1, 100, 5, 5, 5},
        {6, 0, 0, 300, 60, 61, 62},
        {7, 0.75, 0.7, 300, 80, 81, 82}},
       {"100N", "100n", "200N", "100N", "100n", "300N", "300N"}},
      {"by map position",
       1,
       "10.6 20.6 5\n"    // two within 1: the first in the list
       "11.55 21.55 6\n"  // within 1 of where the point before moved it, not of B
       "0.3 0.3 7\n"      // across 0 from the station of C
       "100 100 8\n"      // a new one
       "100.9 99.1 9\n",  // the one the run added
       {{1, 0, 0, 100, 11.55, 21.55, 6},
        {2, 25, 25, 100, 10.5, 20.5, 2},
        {3, 0, 0, 200, 0.3, 0.3, 7},
        {4, 25, 25, 100, u, u, 4},
        {5, 0.1, 0.1, 100, 5, 5, 5},
        {6, u, u, u, 100.9, 99.1, 9}},
       {"100N", "100n", "200N", "100N", "100n", "-99999"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(path("config"));
    db().Execute("DELETE * FROM [Stations Table]");
    if (c.style == 0) {
      add_station(1, "100N", 0, 0, 100, 1, 1, 1);
      add_station(2, "100n", 0.2, 0.2, 100, 2, 2, 2);
      add_station(3, "200N", 0, 0, 200, 3, 3, 3);
    } else {
      add_station(1, "100N", 0, 0, 100, 10, 20, 1);
      add_station(2, "100n", 25, 25, 100, 10.5, 20.5, 2);
      add_station(3, "200N", 0, 0, 200, -0.4, -0.4, 3);
    }
    add_station(4, "100N", 25, 25, 100, c.style == 0 ? 4 : u, c.style == 0 ? 4 : u, 4);
    add_station(5, "100n", 0.1, 0.1, 100, 5, 5, 5);
    LocationImportDialog& d = text_dialog(c.file);
    d.import_style = c.style;
    if (c.style == 1) {
      d.display_topography = true;
      d.map_x_column = 1;
      d.map_y_column = 2;
      d.elevation_column = 3;
    }
    ASSERT_EQ(run(LocationImportRun::kImport), Outcome::completed);
    EXPECT_EQ(numbers(), c.rows);
    EXPECT_EQ(lines(), c.lines);
  }
}

TEST_F(LocationRunTest, LocationLimitsIncludeBoundsBeforeOffsetAndScale) {
  LocationImportDialog& d = text_dialog("100N 1 100 0 0\n100N 2 99.9 0 0\n100N 3 5 0 0\n");
  d.map_x_boxes[3] = "5";
  d.map_x_boxes[4] = "100";
  d.map_x_boxes[1] = "1000";
  ASSERT_EQ(run(LocationImportRun::kImport), Outcome::completed);
  const auto rows = numbers();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_DOUBLE_EQ(rows[0][4], 1100);
  EXPECT_DOUBLE_EQ(rows[2][4], 1005);
  // "Get XY limits" gives back the same frame: stored 1005 to 1100 with offset 1000.
  get_xy_limits(d);
  EXPECT_EQ(d.map_x_boxes[3], "5.0");
  EXPECT_EQ(d.map_x_boxes[4], "100.0");
  EXPECT_EQ(d.map_y_boxes[3], "0.0");
}

TEST_F(LocationRunTest, LocationGetXyLimitsPassesOverUnsetPositions) {
  get_xy_limits(dialog_);
  EXPECT_EQ(dialog_.map_x_boxes[3], "");
  EXPECT_EQ(dialog_.map_y_boxes[4], "");
  add_station(1, "100N", 1, 1, 1, -1e32, -1e32, 0);
  add_station(2, "100N", 2, 1, 1, 500.04, 7000, 0);
  add_station(3, "100N", 3, 1, 1, 650, 6999.96, 0);
  dialog_.map_x_boxes[3] = "stale";
  get_xy_limits(dialog_);
  EXPECT_EQ(dialog_.map_x_boxes[3], "500.0");
  EXPECT_EQ(dialog_.map_x_boxes[4], "650.0");
  EXPECT_EQ(dialog_.map_y_boxes[3], "7000.0");
  EXPECT_EQ(dialog_.map_y_boxes[4], "7000.0");
}

TEST_F(LocationRunTest, LocationEndOfRunWritesOnceWithAuditAndSettings) {
  add_station(4, "100N", 250, 250, 100, 1, 2, 3);
  const std::string file = "100N 250 10 20 30\n200N 10 11 21 31\n200N 20 12 22 32\n";
  // A Scan changes neither the table nor the settings nor the audit.
  std::string before = table_state();
  std::string settings_before = settings_bytes();
  const std::string file_before = file_bytes_of(file_);
  text_dialog(file);
  ASSERT_EQ(run(LocationImportRun::kScan), Outcome::completed);
  EXPECT_EQ(file_bytes_of(file_), file_before);
  EXPECT_EQ(shown().back(), "Scanning complete. Number of points read: 3");
  EXPECT_EQ(table_state(), before);
  EXPECT_EQ(settings_bytes(), settings_before);
  EXPECT_EQ(dbmaint::location_state().stored_location_count, 0);

  // An Import updates first, then adds rows with consecutive IDs, and saves the choices.
  dialog_.nhead_box = "1";
  ASSERT_EQ(run(LocationImportRun::kImport), Outcome::completed);
  EXPECT_EQ(shown().back(), "Import complete. Number of points saved: 3");
  const auto rows = numbers();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<double>{4, 250, 250, 100, 10, 20, 30}));
  EXPECT_EQ(rows[1][0], 5);
  EXPECT_EQ(rows[2][0], 6);
  EXPECT_EQ(dbmaint::location_state().stored_location_count, 3);
  auto audit = db().OpenRecordset("SELECT TableName, Action FROM [Audit Table]");
  ASSERT_FALSE(audit.IsEOF());
  EXPECT_EQ(audit.Fields(0).value().as_text(), "Stations Table");
  EXPECT_EQ(audit.Fields(1).value().as_text(), "Locations imported from: " + path("points.dat"));
  const std::string saved = settings_bytes();
  EXPECT_NE(saved.find("1;0;1;2;3;4;5;0;0;0"), std::string::npos);

  // An update-only Import writes its audit row but no settings.
  add_station(9, "300N", 1, 1, 1, 1, 1, 1);
  dialog_.load();
  dialog_.location_file_name = path("points.dat");
  dialog_.nhead_box = "2";  // changed, but not saved by an update-only import
  ASSERT_EQ(run(LocationImportRun::kImport), Outcome::completed);
  EXPECT_EQ(settings_bytes(), saved);
  EXPECT_EQ(dbmaint::location_state().stored_location_count, 2);
}

// A label longer than the column's 32 characters is caught when decoded, and a write-back
// that fails midway leaves the table as it was.
TEST_F(LocationRunTest, LocationWriteBackIsOneTransaction) {
  add_station(1, "100N", 250, 250, 100, 1, 2, 3);
  const std::string before = table_state();
  text_dialog("100N 250 10 20 30\n" + std::string(33, '1') + " 5 1 2 3\n");
  EXPECT_EQ(run(LocationImportRun::kImport), Outcome::stopped);
  EXPECT_EQ(table_state(), before);

  prompt_->clear();
  text_dialog("100N 250 10 20 30\n200N 5 1 2 3\n");
  // The file refuses new rows: the update made before must not stay either.
  db::testing::run_on_file(file_,
                           "CREATE TRIGGER no_new BEFORE INSERT ON [Stations Table] "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_EQ(run(LocationImportRun::kImport), Outcome::failed);
  EXPECT_EQ(table_state(), before);
  EXPECT_EQ(dbmaint::location_state().stored_location_count, 0);
  ASSERT_FALSE(shown().empty());
  EXPECT_NE(shown().back().find("An error occurred while writing the station table: "),
            std::string::npos);
}

TEST_F(LocationRunTest, LocationProgressAndListingMoveInSteps) {
  std::string file;
  for (int i = 0; i < 3000; ++i) file += "100N " + std::to_string(i) + " 10 20 30\n";
  LocationImportDialog& d = text_dialog(file);
  std::vector<std::size_t> listing_at_yield;
  std::vector<Outcome> nested;
  util::install_event_pump([&] {
    listing_at_yield.push_back(d.listing_text.size());
    // A click of a run button while the run yields starts nothing.
    if (listing_at_yield.size() == 50) nested.push_back(run(LocationImportRun::kImport));
  });
  ASSERT_EQ(run(LocationImportRun::kScan), Outcome::completed);
  util::install_event_pump({});
  // One yield per whole percent, the listing box grown only by batches past 16000.
  EXPECT_EQ(listing_at_yield.size(), 100u);
  const std::size_t header = 71;
  for (std::size_t size : listing_at_yield)
    EXPECT_TRUE(size == header || ((size - header) % 71 == 0 && size - header > 16000)) << size;
  EXPECT_EQ(d.listing_text.size(), header + 3000u * 71u);
  EXPECT_EQ(nested, std::vector<Outcome>{Outcome::nothing});
  EXPECT_EQ(shown(), std::vector<std::string>{"Scanning complete. Number of points read: 3000"});
  const auto fractions = progress_->fractions();
  EXPECT_GE(fractions.size(), 100u);
  EXPECT_FALSE(d.run_active);
}

TEST_F(LocationRunTest, LocationGdbPointsMatchTheSameTextFile) {
  gx_->lines = {"L100.2", "L200"};
  gx_->add_channel("Station");
  gx_->add_channel("X");
  gx_->add_channel("Z");
  Double::set_column(gx_->channels[0], "L100.2", {250.0, 260.0});
  Double::set_column(gx_->channels[1], "L100.2", {10.0, 11.0});
  Double::set_column(gx_->channels[2], "L100.2", {30.0, std::nan("")});
  Double::set_column(gx_->channels[0], "L200", {5.0});
  Double::set_column(gx_->channels[1], "L200", {12.0});
  Double::set_column(gx_->channels[2], "L200", {32.0});
  auto configure = [](LocationImportDialog& d) {
    d.map_x_column = 3;
    d.map_y_column = 3;
    d.elevation_column = 4;
  };
  LocationImportDialog& g = dialog_on("points.gdb", "x");
  g.source_is_gdb = 1;
  g.nhead_box = "x";  // a database has no first data line to check
  configure(g);
  ASSERT_EQ(run(LocationImportRun::kImport), Outcome::completed);
  const auto from_gdb = numbers();
  const auto gdb_lines = lines();
  EXPECT_EQ(gx_->live_excluding_database(), 0);
  EXPECT_EQ(gx_->live(Double::Kind::database), 0);

  db().Execute("DELETE * FROM [Stations Table]");
  LocationImportDialog& t = text_dialog("100 250 10 30\n100 260 11 *\n200 5 12 32\n");
  t.source_is_gdb = 0;
  configure(t);
  ASSERT_EQ(run(LocationImportRun::kImport), Outcome::completed);
  EXPECT_EQ(numbers(), from_gdb);
  EXPECT_EQ(lines(), gdb_lines);
  EXPECT_EQ(gdb_lines, (std::vector<std::string>{"100N", "100N", "200N"}));

  // A line name that cannot be decoded stops the run; everything is released.
  gx_->lines.push_back("LX");
  Double::set_column(gx_->channels[0], "LX", {1.0});
  Double::set_column(gx_->channels[1], "LX", {1.0});
  dialog_on("points.gdb", "x");
  dialog_.source_is_gdb = 1;
  configure(dialog_);
  // A database that cannot be opened ends the run with its message.
  prompt_->clear();
  gx_->database_handle = 0;
  EXPECT_EQ(run(LocationImportRun::kImport), Outcome::stopped);
  EXPECT_EQ(shown(), std::vector<std::string>{"The database could not be opened"});
  EXPECT_EQ(gx_->live_excluding_database(), 0);
  gx_->database_handle = 21;

  prompt_->clear();
  EXPECT_EQ(run(LocationImportRun::kImport), Outcome::stopped);
  EXPECT_EQ(shown().back(), "Error decoding the line number: X");
  EXPECT_EQ(gx_->live_excluding_database(), 0);
  EXPECT_EQ(kestrine::gx::gx_state().gx_database, 0);
}

}  // namespace
}  // namespace orvex::import

namespace orvex::import {
namespace {

using kestrine::dao::Value;

// A line of electrodes 0.25 apart given map positions and elevations by a location file:
// each station keeps a row of its own, and the lookup gives every electrode its own.
TEST_F(LocationRunTest, ElectrodesOfACloseLineTakeTheirOwnLocations) {
  const double stations[] = {0, 0.25, 0.5, 0.75, 1.0};
  // Two readings: C1, C2, P1, P2 at the first four stations and at the last four.
  for (int first = 0; first < 2; ++first)
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, TxLine, Tx2Line, RxLine, Rx2Line, C1, C2, P1, "
        "P2, C1electrodeID, C2electrodeID, P1electrodeID, P2electrodeID) VALUES (1, '10N', "
        "'10N', '10N', '10N', ?, ?, ?, ?, 0, 0, 0, 0)",
        {Value(stations[first]), Value(stations[first + 1]), Value(stations[first + 2]),
         Value(stations[first + 3])});
  std::string file;
  const auto map_x = [](double s) { return 5000 + 40 * s; };
  const auto map_y = [](double s) { return 7000 - 8 * s; };
  const auto elevation = [](double s) { return 300 + 4 * s; };
  for (const double s : stations)
    file += "10N " + std::to_string(s) + " " + std::to_string(map_x(s)) + " " +
            std::to_string(map_y(s)) + " " + std::to_string(elevation(s)) + "\n";
  text_dialog(file);
  ASSERT_EQ(run(LocationImportRun::kImport), Outcome::completed);
  ASSERT_EQ(numbers().size(), std::size(stations));
  for (std::size_t i = 0; i < std::size(stations); ++i) {
    EXPECT_EQ(numbers()[i][1], stations[i]);
    EXPECT_EQ(numbers()[i][4], map_x(stations[i]));
    EXPECT_EQ(numbers()[i][6], elevation(stations[i]));
  }

  ASSERT_EQ(dbmaint::build_location_lookup_table(), 0);
  auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY ReadingID");
  int readings = 0;
  for (; !rs.IsEOF(); rs.MoveNext(), ++readings) {
    for (const char* e : {"C1", "C2", "P1", "P2"}) {
      SCOPED_TRACE(std::string(e) + " of reading " + std::to_string(readings));
      const double s = rs.Fields(e).value().as_double();
      EXPECT_NEAR(rs.Fields(std::string("Map") + e + "X").value().as_double(), map_x(s), 1e-6);
      EXPECT_NEAR(rs.Fields(std::string("Map") + e + "Y").value().as_double(), map_y(s), 1e-6);
      EXPECT_NEAR(rs.Fields(std::string(e) + "Z").value().as_double(), elevation(s), 1e-3);
    }
  }
  EXPECT_EQ(readings, 2);
}

}  // namespace
}  // namespace orvex::import
