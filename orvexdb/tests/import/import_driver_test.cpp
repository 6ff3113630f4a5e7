// Taking one file through the import driver with recording readers: which reader each
// format code reaches, the reading defaults, how the result is judged, the owner node
// and the Geosoft database branch through a GX double.
#include "../support/import_test_support.h"

#include "db/readings/reading_records_state.h"
#include "dbmaint/survey/survey_open_close.h"
#include "import/driver/import_driver.h"
#include "import/driver/import_file_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/mapping/column_mapping_install.h"
#include "import/window/import_window_state.h"
#include "processing/processing_state.h"
#include "util/dates/day_count.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "gx/gx_api.h"
#include "gx/gx_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using kestrine::dao::Value;

// A GX double with one database; Std_Destroy_DB may fail.
class DatabaseGx : public testing::SessionGx {
 public:
  int32_t Std_Open_DB(int32_t, std::string_view, std::string_view, std::string_view) override {
    return handle;
  }
  int32_t Std_iCanOpen_DB(int32_t, std::string_view, std::string_view, std::string_view) override {
    return handle != 0;
  }
  void Std_Destroy_DB(int32_t, int32_t database) override {
    destroyed.push_back(database);
    if (destroy_fails) throw kestrine::gx::GxError("cannot close");
  }
  int32_t handle = 42;
  bool destroy_fails = false;
  std::vector<int32_t> destroyed;
};

// A survey tree that only counts what the load does to it.
class CountingTree : public dbmaint::SurveyTreeControl {
 public:
  void Clear() override { ++clears; }
  int AddNode(int, int, const std::string&, const std::string&) override { return ++added; }
  int GetKeyNode(const std::string&) const override { return 0; }
  int NodeChildren(int) const override { return 0; }
  void setNodeChecked(int, bool) override {}
  void EnsureVisible(int) override {}
  int clears = 0;
  int added = 0;
};

class ImportDriverTest : public testing::ReaderTableTest {
 protected:
  void SetUp() override {
    ReaderTableTest::SetUp();
    write_file("data.txt", "1 2 3\n");
    gx_ = std::make_shared<DatabaseGx>();
    kestrine::gx::install_gx(gx_);
  }
  void TearDown() override {
    kestrine::gx::install_gx(nullptr);
    kestrine::gx::reset_gx_state();
    ReaderTableTest::TearDown();
  }
  int32_t run(int32_t type, int32_t action, int32_t owner = 5, std::string file = "data.txt") {
    import_state().import_file_type = type;
    int32_t first = 0, index = 1, status = 99;
    int16_t first_line = action == -1 ? -1 : 0;
    std::string p = path(file);
    import_ip_file(first, index, p, action, first_line, owner, status);
    owner_ = owner;
    return status;
  }
  std::vector<std::string> texts() const { return prompt_->texts(); }

  std::shared_ptr<DatabaseGx> gx_;
  int32_t owner_ = 0;
};

// ---- dispatch -------------------------------------------------------------------------

struct DispatchCase {
  int32_t type;
  int32_t action;
  std::vector<std::string> calls;
};

TEST_F(ImportDriverTest, EachCodeReachesItsReader) {
  const std::vector<std::string> column = {"scan_data_file_header", "read_column_data_file"};
  std::vector<DispatchCase> cases;
  for (int32_t t : {0, 1, 2, 4, 9, 50, 99}) {
    cases.push_back({t, 0, column});
    cases.push_back({t, -1, {"scan_data_file_header"}});
  }
  for (int32_t t : {3, 6}) cases.push_back({t, 0, {"read_scintrex_file"}});
  cases.push_back({5, 0, {"read_zonge_file"}});
  cases.push_back({7, 0, {"read_geoterrex_file"}});
  cases.push_back({8, 0, {"read_zonge_avg_file"}});
  for (int32_t t : {106, 107}) cases.push_back({t, 0, {"import_inversion_results"}});
  for (int32_t t : {100, 101, 102, 103, 104, 105, 108, 150, 199})
    cases.push_back({t, 0, {"import_ubc_predicted_data"}});
  for (int32_t t : {200, 204, 205, 210, 220, 299}) cases.push_back({t, 0, {"read_elrec_file"}});
  for (const DispatchCase& c : cases) {
    readers_.calls.clear();
    readers_.seen.clear();
    EXPECT_EQ(run(c.type, c.action, 0), 0) << c.type;
    EXPECT_EQ(readers_.calls, c.calls) << "type " << c.type << " action " << c.action;
    ASSERT_FALSE(readers_.seen.empty());
    EXPECT_EQ(readers_.seen.back().first_index, 0);
    EXPECT_EQ(readers_.seen.back().file_index, 1);
    EXPECT_NE(readers_.seen.back().file, nullptr);
    EXPECT_EQ(readers_.seen.back().action, c.action);
  }
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(import_window_state().text_pane, "Scanning : " + path("data.txt") + "\r\n\r\n");
}

TEST_F(ImportDriverTest, CodeRangesGiveOpeningAndInstrumentText) {
  struct RouteCase {
    int32_t type;
    InputOpening opening;
    std::string instrument;
  };
  const RouteCase cases[] = {
      {0, InputOpening::Text, "Geosoft File"},
      {8, InputOpening::Text, "Geosoft File"},
      {100, InputOpening::Text, "IP2D OBS File"},
      {101, InputOpening::Text, "IP2D PRE File"},
      {103, InputOpening::Text, "IP3D OBS File"},
      {104, InputOpening::Text, "IP3D PRE File"},
      {106, InputOpening::Text, "RESINV2D File"},
      {107, InputOpening::Text, "RESINV3D File"},
      {202, InputOpening::Text, "Elrec/Iris File"},
      {204, InputOpening::Text, "Elrec/Iris File"},
      {210, InputOpening::Text, "Elrec/Iris File"},
      {205, InputOpening::Binary, "Elrec/Iris File"},
      {220, InputOpening::Binary, "Elrec/Iris File"},
      {300, InputOpening::None, "Geosoft Database File"},
      {5000, InputOpening::None, "Geosoft Database File"},
  };
  for (const RouteCase& c : cases) {
    EXPECT_EQ(file_type_route(c.type).opening, c.opening) << c.type;
    EXPECT_EQ(file_type_route(c.type).instrument, c.instrument) << c.type;
  }
  EXPECT_EQ(file_type_route(-1).reader, nullptr);
}

TEST_F(ImportDriverTest, ImportRegistersTheFileWithItsInstrumentText) {
  for (auto [type, text] : {std::pair{3, "Geosoft File"}, std::pair{106, "RESINV2D File"},
                            std::pair{205, "Elrec/Iris File"}}) {
    write_file("file" + std::to_string(type) + ".dat", "x\n");
    EXPECT_EQ(run(type, 1, 5, "file" + std::to_string(type) + ".dat"), 0);
    auto rs = db().OpenRecordset("SELECT Instrument FROM [Survey Data Files] WHERE SurveyFile = ?",
                                 {Value("file" + std::to_string(type) + ".dat")});
    ASSERT_FALSE(rs.IsEOF()) << type;
    EXPECT_EQ(rs.Fields(0).value().as_text(), text);
  }
}

// ---- reading defaults -----------------------------------------------------------------

TEST_F(ImportDriverTest, EveryFileStartsFromTheReadingDefaults) {
  db::ReadingWithTexts& r = db::current_reading();
  r.TransmitterCurrent = 5;
  r.PrimaryVoltage = r.SD = r.Mx = 3;
  r.UseReading = 0;
  r.UseRes = r.UseIP = -1;
  r.TauMultiplier = r.Gain = 7;
  r.Merged = r.RepeatCount = 9;
  r.DetrendMethod = 4;
  r.Comments = "old";
  import_options().import_downhole_type = 3;
  ImportDipole& tx = import_state().import_tx_dipole;
  ImportDipole& rx = import_state().import_rx_dipole;
  tx = {};
  tx.Line = tx.Line2 = "100N";
  tx.LineNumber = tx.Line2Number = 100;
  rx = tx;
  rx.LineFixed = -1;
  const double before = util::now_date();
  ASSERT_EQ(run(3, 0), 0);
  EXPECT_EQ(r.TransmitterCurrent, 1000);
  EXPECT_EQ(r.PrimaryVoltage, -9999);
  EXPECT_EQ(r.SD, -9999);
  EXPECT_EQ(r.Mx, -9999);
  EXPECT_EQ(r.UseReading, -1);
  EXPECT_EQ(r.UseRes, 0);
  EXPECT_EQ(r.UseIP, 0);
  EXPECT_EQ(r.TauMultiplier, 1);
  EXPECT_EQ(r.Gain, 1);
  EXPECT_EQ(r.Merged, 1);
  EXPECT_EQ(r.RepeatCount, 1);
  EXPECT_EQ(r.DetrendMethod, -1);
  EXPECT_EQ(r.DownholeDataType, 3);
  EXPECT_TRUE(r.Comments.empty());
  EXPECT_GE(r.ReadingDateTime, before);
  EXPECT_LE(r.ReadingDateTime, util::now_date());
  // The line the window did not fix is cleared; the fixed one stays.
  EXPECT_EQ(tx.Line, "");
  EXPECT_EQ(tx.Line2, "");
  EXPECT_EQ(tx.LineNumber, -99999);
  EXPECT_EQ(tx.Line2Number, -99999);
  EXPECT_EQ(rx.Line, "100N");
  EXPECT_EQ(rx.LineNumber, 100);
}

// ---- result judgement -----------------------------------------------------------------

TEST_F(ImportDriverTest, NoReadingIsAFailureExceptForTheNamesOnly) {
  readers_.readings = 0;
  for (int32_t action : {0, 1, 2}) {
    prompt_->clear();
    EXPECT_EQ(run(3, action), -1) << action;
    EXPECT_EQ(texts(), std::vector<std::string>{"There was no valid data read from this file"});
  }
  prompt_->clear();
  EXPECT_EQ(run(1, -1), 0);
  EXPECT_TRUE(texts().empty());
}

TEST_F(ImportDriverTest, ImportReportsAndCountsItsRecords) {
  readers_.readings = 5;
  import_window_state().import_reading_total = 2;
  EXPECT_EQ(run(3, 1), 0);
  EXPECT_EQ(texts(), std::vector<std::string>{"Number of records imported: 5"});
  EXPECT_EQ(import_window_state().import_reading_total, 7);
  EXPECT_TRUE(survey().readings.open);
  prompt_->clear();
  // Inversion results show no count but still add to the total.
  EXPECT_EQ(run(106, 1), 0);
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(import_window_state().import_reading_total, 12);
}

TEST_F(ImportDriverTest, MergeReportsHowManyDataMatched) {
  // The results are merged through the location table.
  import_options().import_use_location_table = -1;
  readers_.readings = 5;
  readers_.stored = 3;
  EXPECT_EQ(run(107, 1), 0);
  EXPECT_EQ(texts(), std::vector<std::string>{"3 of 5 data matched"});
  EXPECT_EQ(import_window_state().import_reading_total, 3);
  prompt_->clear();
  readers_.stored = 0;
  EXPECT_EQ(run(100, 1), -1);
  EXPECT_EQ(texts(), std::vector<std::string>{"0 of 5 data matched"});
  EXPECT_EQ(import_window_state().import_reading_total, 3);
}

TEST_F(ImportDriverTest, HeaderErrorIsShownVerbatim) {
  readers_.header_error = "The column 3 is not \"valid\"";
  EXPECT_EQ(run(1, 0), -1);
  EXPECT_EQ(texts(), std::vector<std::string>{readers_.header_error});
  EXPECT_EQ(readers_.calls, std::vector<std::string>{"scan_data_file_header"});
}

TEST_F(ImportDriverTest, UnitsHeaderTicksSkipIsOne) {
  readers_.units_header = true;
  EXPECT_EQ(run(1, -1), 0);
  EXPECT_EQ(import_window_state().skip_value_is_one, 1);
  EXPECT_EQ(import_options().import_skip_is_one, 1);
}

TEST_F(ImportDriverTest, ReaderErrorIsReportedAndTheDatabaseClosed) {
  readers_.throw_in_reader = true;
  EXPECT_EQ(run(5, 0), -1);
  EXPECT_EQ(texts(),
            std::vector<std::string>{"An error occurred while scanning the data file: boom"});
  prompt_->clear();
  import_options().import_survey_type = 1;
  EXPECT_EQ(run(300, 1, 5, "db.gdb"), -1);
  EXPECT_EQ(texts(),
            std::vector<std::string>{"An error occurred while scanning the data file: boom"});
  EXPECT_EQ(gx_->destroyed, std::vector<int32_t>{42});
  EXPECT_EQ(kestrine::gx::gx_state().gx_database, 0);
}

TEST_F(ImportDriverTest, MissingReaderFailsWithAMessage) {
  find_reader("zonge-raw").read = nullptr;
  EXPECT_EQ(run(5, 0), -1);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_TRUE(texts()[0].starts_with("An error occurred while scanning the data file: "));
}

// ---- owner and tree -------------------------------------------------------------------

TEST_F(ImportDriverTest, InversionMergeByTableNeedsNoNode) {
  int dialogs = 0;
  processing::processing_state().node_selection.show_dialog = [&] { ++dialogs; };
  import_options().import_use_location_table = -1;
  EXPECT_EQ(run(106, 1, 0), 0);
  EXPECT_EQ(owner_, 0);
  EXPECT_EQ(dialogs, 0);
}

TEST_F(ImportDriverTest, OwnerIsChosenInTheNodeDialog) {
  const int32_t node = add_node("Survey A");
  processing::NodeSelection& dialog = processing::processing_state().node_selection;
  dialog.selected_parent_key = "ID_" + std::to_string(node);
  dialog.show_dialog = [] { util::util_state().dialog_cancelled = 0; };
  view::view_state().current_node = 3;
  EXPECT_EQ(run(3, 1, 0), 0);
  EXPECT_EQ(owner_, node);
}

TEST_F(ImportDriverTest, CancelledNodeChoiceEndsSilently) {
  processing::processing_state().node_selection.show_dialog = [] {};
  EXPECT_EQ(run(3, 1, 0), -1);
  EXPECT_TRUE(texts().empty());
  EXPECT_TRUE(readers_.calls.empty());
}

TEST_F(ImportDriverTest, NewChildNodeReloadsTheMainTree) {
  const int32_t node = add_node("Survey A");
  processing::NodeSelection& dialog = processing::processing_state().node_selection;
  dialog.selected_parent_key = "ID_" + std::to_string(node);
  dialog.new_node_name = "Line 100N";
  dialog.show_dialog = [] { util::util_state().dialog_cancelled = 0; };
  CountingTree tree;
  import_window_state().main_survey_tree = &tree;
  view::view_state().current_node = 4;
  EXPECT_EQ(run(3, 1, 0), 0);
  EXPECT_GT(owner_, node);
  EXPECT_EQ(tree.clears, 1);
  // A chosen node without a child name leaves the tree alone while a node is shown.
  dialog.new_node_name.clear();
  view::view_state().current_node = 4;
  EXPECT_EQ(run(3, 1, 0), 0);
  EXPECT_EQ(tree.clears, 1);
}

// ---- Geosoft database branch ----------------------------------------------------------

TEST_F(ImportDriverTest, DatabaseScanNeedsASurveyType) {
  EXPECT_EQ(run(300, 0, 0, "db.gdb"), -1);
  EXPECT_EQ(texts(), std::vector<std::string>{"You have to specify the survey type"});
  EXPECT_TRUE(readers_.calls.empty());
  // The import itself does not ask for one.
  prompt_->clear();
  EXPECT_EQ(run(300, 1, 5, "db.gdb"), 0);
  EXPECT_EQ(readers_.calls,
            (std::vector<std::string>{"read_gdb_channel_metadata", "read_geosoft_database"}));
}

TEST_F(ImportDriverTest, DatabaseScanMapsColumnsWithoutUnderscores) {
  import_options().import_survey_type = 2;
  util::ImportFieldList& fields = import_state().import_field_list;
  for (const char* name : {"_A__B_", "Line", "P1_X"}) {
    util::ImportField f;
    f.name = name;
    fields.fields.push_back(f);
  }
  EXPECT_EQ(run(300, 0, 0, "db.gdb"), 0);
  const ColumnMapping& m = import_state().column_mapping;
  EXPECT_EQ(m.column_count, 3);
  EXPECT_EQ((std::vector<std::string>(m.column_names.begin() + 1, m.column_names.begin() + 4)),
            (std::vector<std::string>{"AB", "Line", "P1X"}));
  EXPECT_EQ(readers_.calls,
            (std::vector<std::string>{"map_column_names", "check_required_columns",
                                      "read_gdb_channel_metadata", "read_geosoft_database"}));
  EXPECT_EQ(db::current_reading().SurveyType, 2);
  EXPECT_EQ(import_options().import_array_name, db::current_reading().ArrayTypeName);
  EXPECT_FALSE(import_options().import_array_name.empty());
  EXPECT_FALSE(import_window_state().database_grid_visible);
  EXPECT_EQ(gx_->destroyed, std::vector<int32_t>{42});
  EXPECT_EQ(kestrine::gx::gx_state().gx_database, 0);
}

// The channels of a database mapped and checked by name: a refusal is shown and nothing
// is opened; the dipole spacing asked for reaches the spacing the reader uses.
TEST_F(ImportDriverTest, DatabaseChannelsAreMappedAndCheckedByName) {
  readers_.install_database_reader(column_mapping_calls());
  import_options().import_survey_type = 1;
  auto set_fields = [](std::vector<const char*> names) {
    util::ImportFieldList& fields = import_state().import_field_list;
    fields.fields.clear();
    for (const char* name : names) {
      util::ImportField f;
      f.name = name;
      fields.fields.push_back(f);
    }
  };
  set_fields({"C1", "P1", "RES", "MX"});
  EXPECT_EQ(run(300, 0, 0, "db.gdb"), -1);
  EXPECT_EQ(texts(), std::vector<std::string>{
                         "There are not enough data columns to create database (eg file may "
                         "not contain enough data channels)"});
  EXPECT_TRUE(readers_.calls.empty());

  prompt_->clear();
  set_fields({"Station", "N", "RES", "MX", "I"});
  prompt_->queue_input("abc");
  EXPECT_EQ(run(300, 0, 0, "db.gdb"), -1);
  EXPECT_EQ(texts(), std::vector<std::string>{"Enter the dipole spacing"});
  EXPECT_TRUE(readers_.calls.empty());

  prompt_->clear();
  prompt_->queue_input("20");
  // The one window without window channels is the import's Mx window, a new set.
  prompt_->queue_input("Mx window");
  EXPECT_EQ(run(300, 0, 0, "db.gdb"), 0);
  EXPECT_FLOAT_EQ(import_state().survey_a_spacing, 20);
  EXPECT_EQ(readers_.calls,
            (std::vector<std::string>{"read_gdb_channel_metadata", "read_geosoft_database"}));
}

TEST_F(ImportDriverTest, DatabaseThatDoesNotOpenIsReported) {
  gx_->handle = 0;
  EXPECT_EQ(run(300, 1, 5, "db.gdb"), -1);
  EXPECT_EQ(texts(), std::vector<std::string>{"The Geosoft database could not be opened"});
  EXPECT_TRUE(gx_->destroyed.empty());
  EXPECT_TRUE(readers_.calls.empty());
}

TEST_F(ImportDriverTest, WindowsAreMatchedOnlyWhenReadingData) {
  processing::TimeWindowSet& set = processing::current_window_set();
  set.Name = "Read";
  set.NumWindows = 2;
  set.Windows = {10, 30};
  set.Widths = {20, 20};
  auto stored_sets = [&] {
    auto rs = db().OpenRecordset("SELECT COUNT(*) AS N FROM [Output Time Windows]");
    return rs.Fields("N").value().as_long();
  };
  const int32_t before = stored_sets();
  import_options().import_survey_type = 1;
  EXPECT_EQ(run(300, -1, 0, "db.gdb"), 0);
  EXPECT_EQ(stored_sets(), before);
  prompt_->queue_input("New set");
  EXPECT_EQ(run(300, 1, 5, "db.gdb"), 0);
  EXPECT_EQ(stored_sets(), before + 1);
}

TEST_F(ImportDriverTest, CloseFailureNeverHidesAReaderFailure) {
  gx_->destroy_fails = true;
  readers_.reader_status = -3;
  EXPECT_EQ(run(300, 1, 5, "db.gdb"), -3);
  readers_.reader_status = 0;
  EXPECT_EQ(run(300, 1, 5, "db.gdb"), -1);
  EXPECT_EQ(gx_->destroyed.size(), 2u);
  EXPECT_EQ(kestrine::gx::gx_state().gx_database, 0);
}

}  // namespace
}  // namespace orvex::import
