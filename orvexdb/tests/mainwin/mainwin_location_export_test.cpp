// The electrode and station location files and the frame every location export runs
// in: save dialog, overwrite question, messages and the current folder.
#include "location_export_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::mainwin::testing {
namespace {

using kestrine::prompt::Answer;
using LocationExportTree = processing::testing::FakeTree;

class LocationFileExportTest : public LocationExportTest {
 protected:
  void SetUp() override {
    LocationExportTest::SetUp();
    display::node_display_state().tree = &tree_;
  }
  // Electrode entries (owner, x, y, z) with their distinct positions starting at the
  // given entries.
  void electrodes(bool current, const processing::ElectrodeTable& entries,
                  const std::vector<int32_t>& starts, int32_t mode = 0) {
    processing::SiteMapData& d = processing::processing_state().site_map.data;
    d.coordinate_mode = mode;
    processing::ElectrodeTable table{{0, 0, 0, 0}};
    table.insert(table.end(), entries.begin(), entries.end());
    std::vector<int32_t> index{0};
    index.insert(index.end(), starts.begin(), starts.end());
    (current ? d.c_electrodes : d.p_electrodes) = table;
    (current ? d.c_electrode_count : d.p_electrode_count) = static_cast<int32_t>(entries.size());
    (current ? d.c_position_index : d.p_position_index) = index;
    (current ? d.c_position_count : d.p_position_count) = static_cast<int32_t>(starts.size());
  }
  LocationExportTree tree_{{{10, 0, true}, {11, 1, true}, {12, 1, false}}};
};

TEST_F(LocationFileExportTest, StationFileHasTheFixedWidthsBlanksForMissingValuesAndCutLabels) {
  station(1, "L100N", 25, 100, -50.25, 500100.04, 6100000.06, 312.456);
  station(2, "ABCDEFGHIJKL", 50, 1234.56, 7.05, -12.5, 0, -1e32);
  station(3, "", 75, 1, 2, 3, 4, 5);  // no line name: not listed
  run_export(1, 0, "out.stn");
  const std::vector<std::string> lines = lines_of("out.stn");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(header_matches(lines[0], "Station locations for :", true)) << lines[0];
  EXPECT_EQ(lines[1],
            "      Line,   Station,    LocalX,     LocalY,         X,          Y,         Z");
  EXPECT_EQ(lines[2],
            "ABCDEFGHIJ,      50.0,    1234.6,        7.1,     -12.5,        0.0,          ");
  EXPECT_EQ(lines[3],
            "     L100N,      25.0,     100.0,      -50.3,  500100.0,  6100000.1,    312.46");
  EXPECT_EQ(shown(), std::vector<std::string>{"The line/station coords have been exported"});
  ASSERT_EQ(dialogs_->requests.size(), 1u);
}

TEST_F(LocationFileExportTest, ModesNeedingStationsStopBeforeTheDialogWhenThereAreNone) {
  for (int16_t mode : {1, 3, 5}) {
    prompt_->clear();
    dialogs_->requests.clear();
    export_electrode_data(mode, 0);
    EXPECT_EQ(shown(), std::vector<std::string>{"There are no stations defined in the database"})
        << mode;
    EXPECT_TRUE(dialogs_->requests.empty()) << mode;
  }
}

TEST_F(LocationFileExportTest, ElectrodeFileWritesEachPositionOfATickedNodeOnce) {
  // Two C entries share a position (one distinct position); one P position belongs to
  // the unticked node 12 and is left out.
  electrodes(true, {{11, 10, 20, -1e32}, {11, 10.05, 20, 5}, {11, -30.04, 0.05, 101.255}}, {1, 3});
  electrodes(false, {{11, 15, 20, 7.5}, {12, 99, 99, 1}}, {1, 2});
  run_export(0, 0, "out.loc");
  const std::vector<std::string> lines = lines_of("out.loc");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(header_matches(lines[0], "Electrode locations for :", true)) << lines[0];
  EXPECT_EQ(lines[1], "  ID,    LocalX,     LocalY,         Z");
  EXPECT_EQ(lines[2], "   1,      10.0,       20.0,         *");
  EXPECT_EQ(lines[3], "   1,     -30.0,        0.1,    101.26");
  EXPECT_EQ(lines[4], "   0,      15.0,       20.0,      7.50");
  EXPECT_EQ(shown(), std::vector<std::string>{"The electrode locations have been exported"});
}

TEST_F(LocationFileExportTest, NoTickedNodeWarnsAndStillWritesTheTwoHeaderLines) {
  LocationExportTree none{{{10, 0, false}}};
  display::node_display_state().tree = &none;
  electrodes(true, {{10, 1, 2, 3}}, {1});
  station(1, "L1", 0, 1, 2, 3, 4, 5);
  run_export(0, 0, "none.loc");
  EXPECT_EQ(lines_of("none.loc").size(), 2u);
  run_export(1, 0, "none.stn");
  EXPECT_EQ(lines_of("none.stn").size(), 3u);  // stations are not filtered by the nodes
  EXPECT_EQ(shown(), (std::vector<std::string>{"There are no valid locations to export",
                                               "The electrode locations have been exported",
                                               "There are no valid locations to export",
                                               "The line/station coords have been exported"}));
}

TEST_F(LocationFileExportTest, MapCoordinatesTakeTheLocalPositionOfTheLookupRowWithinATenth) {
  db().Execute(
      "INSERT INTO [Location Lookup Table] (ID, SurveyLine, Station, LocalX, LocalY, MapX, MapY) "
      "VALUES (1, 'L1', 0, 100, 200, -500000.04, 6000000.02)");
  open_shared_recordsets();
  electrodes(true, {{11, -500000.0, 6000000.0, 12}, {11, -500001, 6000000, 12}}, {1, 2}, 1);
  run_export(0, 0, "map.loc");
  const std::vector<std::string> lines = lines_of("map.loc");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "  ID,    LocalX,     LocalY,      MapX,       MapY,         Z");
  EXPECT_EQ(lines[2], "   1,     100.0,      200.0, -500000.0,  6000000.0,     12.00");
}

TEST_F(LocationFileExportTest, DisplaySelectionKeepsElectrodesOfUsedSelectedReadings) {
  reading(1, {{"RxLine", Value("A")},
              {"SurveyType", Value(1)},
              {"C1X", Value(10.0)},
              {"C1Y", Value(20.0)},
              {"C2X", Value(-40.0)},
              {"C2Y", Value(0.0)},
              {"P1X", Value(15.0)},
              {"P1Y", Value(20.0)}});
  reading(1, {{"RxLine", Value("B")},
              {"SurveyType", Value(1)},
              {"C1X", Value(70.0)},
              {"C1Y", Value(0.0)}});
  reading(1, {{"RxLine", Value("A")},
              {"SurveyType", Value(4)},
              {"C1X", Value(90.0)},
              {"C1Y", Value(0.0)}});
  electrodes(true, {{1, 10, 20, 1}, {1, -40, 0, 1}, {1, 70, 0, 1}, {1, 90, 0, 1}}, {1, 2, 3, 4});
  electrodes(false, {{1, 15, 20, 1}}, {1});
  station(1, "L1", 0, 10, 20, 0, 0, 0);  // C1 of a selected reading lies on it
  station(2, "L1", 1, 55, 20, 0, 0, 0);
  view::view_state().display_where_clause = "RxLine='A'";
  run_export(0, 1, "sel.loc");
  const std::vector<std::string> lines = data_lines("sel.loc");
  EXPECT_EQ(lines, (std::vector<std::string>{"   1,      10.0,       20.0,      1.00",
                                             "   1,     -40.0,        0.0,      1.00",
                                             "   0,      15.0,       20.0,      1.00"}));
  run_export(1, 1, "sel.stn");
  EXPECT_EQ(data_lines("sel.stn"),
            std::vector<std::string>{
                "        L1,       1.0,      55.0,       20.0,       0.0,        0.0,      0.00"});
  // The same entries from "Output Data" ignore the selection.
  run_export(1, 0, "all.stn");
  EXPECT_EQ(data_lines("all.stn").size(), 2u);
}

TEST_F(LocationFileExportTest, SelectionWithoutUsedReadingsWarnsAndGoesOn) {
  view::view_state().display_where_clause = "RxLine='none'";
  electrodes(true, {{1, 10, 20, 1}}, {1});
  run_export(0, 1, "empty.loc");
  EXPECT_EQ(lines_of("empty.loc").size(), 2u);
  EXPECT_EQ(shown(), (std::vector<std::string>{"There are no valid locations",
                                               "The electrode locations have been exported"}));
}

TEST_F(LocationFileExportTest, OverwriteCancelAndErrorsKeepFilesAndTheCurrentFolder) {
  station(1, "L1", 0, 1, 2, 3, 4, 5);
  const std::filesystem::path other = dir_ / "other";
  std::filesystem::create_directories(other);
  dialogs_->moves_to = other;  // the dialog may change folder; the export goes back

  struct Case {
    const char* what;
    std::string name;
    std::optional<Answer> overwrite;
    std::vector<std::string> messages;
    std::string bytes_after;  // empty: written anew
  };
  write_file("kept.stn", "old contents");
  const std::vector<Case> cases = {
      {"cancel", "", std::nullopt, {}, ""},
      {"no",
       "kept.stn",
       Answer::No,
       {"The specified file alreay exists. Overwrite?"},
       "old contents"},
      {"yes",
       "kept.stn",
       Answer::Yes,
       {"The specified file alreay exists. Overwrite?",
        "The line/station coords have been exported"},
       ""},
      {"error", "missing/x.stn", std::nullopt, {}, ""},
  };
  for (const Case& c : cases) {
    prompt_->clear();
    if (c.overwrite) prompt_->queue_answer(*c.overwrite);
    run_export(1, 0, c.name);
    EXPECT_EQ(std::filesystem::current_path(), dir_) << c.what;
    if (std::string(c.what) == "error") {
      ASSERT_EQ(shown().size(), 1u);
      EXPECT_EQ(shown()[0].rfind("An error occurred while writing the locations: ", 0), 0u)
          << shown()[0];
      EXPECT_FALSE(std::filesystem::exists(path("missing")));
    } else {
      EXPECT_EQ(shown(), c.messages) << c.what;
    }
    if (!c.bytes_after.empty()) {
      EXPECT_EQ(read_file(c.name), c.bytes_after) << c.what;
    }
  }
  EXPECT_EQ(lines_of("kept.stn").size(), 3u);
  // The dialog was shown with the mode's name, title and filter.
  const auto& r = dialogs_->requests.front();
  EXPECT_EQ(r.title, "Select Station Location File");
}

TEST_F(LocationFileExportTest, CurrentNodeMenuWritesBackThenDispatchesEachIndex) {
  station(1, "L1", 0, 1, 2, 3, 4, 5);
  dialogs_->answer(path("m.stn"));
  menu_export_current_node(1);
  EXPECT_EQ(lines_of("m.stn").size(), 3u);

  // Entry 4 exports the node on display and index 5 writes the TEM use flags back: each
  // asks for its file (cancelled here), and without a node on display neither does.
  struct Case {
    int32_t index;
    int32_t node_on_display;  // tree index; node 2 is ID 11
    std::string title;        // of the file dialog shown, empty for none
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {4, 2, "Specify the Orvexdb Database file to open", {}},
      {4, -1, "", {}},
      {5, 2, "Select the location of the Gilvane files to update", {}},
      {5, -1, "", {"You have not selected a data node"}},
      {6, 2, "", {}},
      {-1, 2, "", {}},
  };
  for (const Case& c : cases) {
    prompt_->clear();
    dialogs_->requests.clear();
    view::view_state().current_node = c.node_on_display;
    dialogs_->answer(std::nullopt);
    menu_export_current_node(c.index);
    EXPECT_EQ(shown(), c.messages) << c.index;
    if (c.title.empty()) {
      EXPECT_TRUE(dialogs_->requests.empty()) << c.index;
      dialogs_->answers.clear();
    } else {
      ASSERT_EQ(dialogs_->requests.size(), 1u) << c.index;
      EXPECT_EQ(dialogs_->requests.front().title, c.title) << c.index;
    }
  }
  dialogs_->answer(path("o.stn"));
  menu_output_electrodes(1);
  EXPECT_EQ(lines_of("o.stn").size(), 3u);
}

}  // namespace
}  // namespace orvex::mainwin::testing
