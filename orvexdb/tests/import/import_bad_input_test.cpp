// The import window's run with the program's own readers over the public instrument
// files and damaged copies of them made here: what the user is told of a file that is
// cut short, of a text file named like a binary one, and which questions come at all.
#include "../support/import_test_support.h"

#include "import/window/import_command.h"
#include "import/window/import_command_options.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/window/import_window_services.h"
#include "import/window/import_window_state.h"
#include "import/completion/reading_geometry.h"
#include "import/readers/elrec/elrec_driver.h"
#include "import/readers/geoterrex/geoterrex_readers.h"
#include "import/readers/scintrex/scintrex_readers.h"
#include "import/readers/zonge/zonge_readers.h"
#include "processing/processing_state.h"
#include "support/test_data.h"
#include "util/util_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using kestrine::prompt::Answer;

std::string file_bytes(const std::string& name) {
  std::ifstream in(kestrine::testing::testdata(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

constexpr std::size_t kProsysHeader = 1029;
constexpr std::size_t kProsysRecord = 304;

class ImportBadInputTest : public testing::ReaderTableTest {
 protected:
  void SetUp() override {
    ReaderTableTest::SetUp();
    // The column-file and database steps left out: a file they take fails to read.
    find_reader("columns").read = column_file_reader({});
    find_reader("geosoft-database").read = geosoft_database_reader({});
    // The real readers in place of the recorders.
    find_reader("elrec").read = read_elrec_file;
    find_reader("zonge-raw").read = read_zonge_file;
    find_reader("zonge-avg").read = read_zonge_avg_file;
    find_reader("scintrex").read = read_scintrex_file;
    find_reader("geoterrex").read = read_geoterrex_file;
    util::util_state().user_name = "tester";
    node_ = add_node("Line 1");
    processing::NodeSelection& dialog = processing::processing_state().node_selection;
    dialog.selected_parent_key = "ID_" + std::to_string(node_);
    dialog.show_dialog = [] { util::util_state().dialog_cancelled = 0; };
    import_window_services().ask_data_units = [this](int32_t& current, int32_t& vp) {
      ++unit_questions_;
      current = 0;
      vp = 1;
      return true;
    };
  }
  // Runs "Import Data" over the file, units not chosen in the window.
  void import_file(const std::string& name) {
    ImportOptions& o = import_options();
    o.import_file_names = {path(name)};
    o.import_file_count = 1;
    run_import_command(kCommandImport);
  }
  int32_t window_sets() {
    auto rs = db().OpenRecordset("SELECT COUNT(*) AS N FROM [Output Time Windows]");
    return rs.Fields("N").value().as_long();
  }
  int32_t stored_readings() {
    auto rs = db().OpenRecordset("SELECT COUNT(*) AS N FROM [Readings Data Table]");
    return rs.Fields("N").value().as_long();
  }
  std::vector<std::string> texts() const { return prompt_->texts(); }

  int32_t node_ = 0;
  int unit_questions_ = 0;
};

TEST_F(ImportBadInputTest, AHeaderCutShortIsReportedOnceWithWhereTheFileEnds) {
  write_file("cut.bin", file_bytes("iris-prosys/ip_data_normal.bin").substr(0, 1000));
  prompt_->queue_answer(Answer::Ok);
  prompt_->queue_answer(Answer::Ok);
  import_file("cut.bin");
  const std::vector<std::string> expected{
      "Data import failed: An error occurred decoding the Elrec binary header: The file ends "
      "at byte 1000, inside the value at bytes 1 to 1029"};
  EXPECT_EQ(texts(), expected);
  EXPECT_EQ(unit_questions_, 0);
  EXPECT_EQ(stored_readings(), 0);
}

TEST_F(ImportBadInputTest, ALastRecordCutShortIsNamedInTheSummary) {
  const std::string whole = file_bytes("iris-prosys/ip_data_normal.bin");
  ASSERT_EQ(whole.size(), kProsysHeader + 1249 * kProsysRecord);
  write_file("cut.bin", whole.substr(0, kProsysHeader + 1248 * kProsysRecord + 100));
  prompt_->queue_answer(Answer::Ok);
  import_file("cut.bin");
  // The file's one negative resistivity lies in the records before the cut.
  EXPECT_EQ(texts(), std::vector<std::string>{
                         "record 1249 incomplete, 1248 records imported\r\n1 reading with a "
                         "negative apparent resistivity: stored as its absolute value, with the "
                         "resistivity off"});
  EXPECT_EQ(stored_readings(), 1248);
  EXPECT_NE(import_window_state().text_pane.find("record 1249 incomplete\r\n"), std::string::npos);
  // A Prosys file holds its current in mA and Vp in mV: nobody is asked.
  EXPECT_EQ(unit_questions_, 0);
}

TEST_F(ImportBadInputTest, ATextFileNamedBinSaysWhyBeforeAnyUnitsQuestion) {
  write_file("export.bin", file_bytes("iris-prosys/ip_data_normal.txt"));
  prompt_->queue_answer(Answer::Ok);
  import_file("export.bin");
  ASSERT_EQ(texts().size(), 1u) << ::testing::PrintToString(texts());
  EXPECT_TRUE(texts()[0].starts_with("Data import failed: ")) << texts()[0];
  EXPECT_GT(texts()[0].size(), std::string("Data import failed: ").size());
  EXPECT_EQ(unit_questions_, 0);
  EXPECT_EQ(stored_readings(), 0);
}

TEST_F(ImportBadInputTest, FilesWithoutIpWindowsAskForNoWindowSet) {
  const int32_t sets = window_sets();
  // Both forms of the resistivity survey: widths set, every window value and Mx 0.
  for (const char* name : {"resipy-examples/syscal-bin.bin", "resipy-examples/syscal-bin.binx"}) {
    SCOPED_TRACE(name);
    prompt_->clear();
    db().Execute("DELETE FROM [Readings Data Table]");
    const std::string copy = std::string(name).ends_with("x") ? "copy.binx" : "copy.bin";
    write_file(copy, file_bytes(name));
    prompt_->queue_answer(Answer::Ok);
    // A window-set question would find no scripted answer and fail the test.
    import_file(copy);
    EXPECT_EQ(texts(), std::vector<std::string>{"Number of records imported: 68"});
    EXPECT_EQ(stored_readings(), 68);
    EXPECT_EQ(window_sets(), sets);
    // No reading refers to a window set.
    auto rs =
        db().OpenRecordset("SELECT COUNT(*) AS N FROM [Readings Data Table] WHERE TimeWindows > 0");
    EXPECT_EQ(rs.Fields("N").value().as_long(), 0);
  }
  // A file with IP windows still has its readings filed under their window set (here one
  // of the sets a new database holds).
  prompt_->clear();
  db().Execute("DELETE FROM [Readings Data Table]");
  write_file("ip.bin", file_bytes("iris-prosys/small_data.bin"));
  prompt_->queue_answer(Answer::Ok);
  import_file("ip.bin");
  EXPECT_EQ(texts(), std::vector<std::string>{"Number of records imported: 16"});
  auto rs =
      db().OpenRecordset("SELECT COUNT(*) AS N FROM [Readings Data Table] WHERE TimeWindows > 0");
  EXPECT_EQ(rs.Fields("N").value().as_long(), 16);
}

}  // namespace
}  // namespace orvex::import
