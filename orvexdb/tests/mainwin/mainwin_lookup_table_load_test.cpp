// The 3-D electrode lookup files: the record layout a header gives, the rows a file adds
// to the table of each menu entry, the merge, re-create and cancel answers, and the
// messages of refused and failing files.
#include "import_menu_test_support.h"

#include "mainwin/import_menu/inversion_data_menu.h"
#include "mainwin/import_menu/lookup_table_load.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex::mainwin::testing {
namespace {

using kestrine::prompt::Answer;

const char* const kPlainHeader =
    "TxLine      RxLine      C1 C2 P1 P2 C1X C1Y C2X C2Y P1X P1Y P2X P2Y";
const char* const kMergeQuestion =
    "There is already an electrode location lookup table defined. Do you want to merge the "
    "locations with the existing data?";

TEST(LookupLayout, HeaderChoosesTheFieldsOfARecord) {
  const struct {
    const char* header;
    bool second, downhole, elevations;
    int32_t fields;
  } cases[] = {
      {kPlainHeader, false, false, false, 14},
      {"TxLine      RxLine      C1 C2 P1 P2 c1x c1y c1z", false, false, true, 18},
      {"TxLine      RxLine      Tx2Line     Rx2Line     DownholeDataType C1", true, true, false,
       17},
      {"TxLine      RxLine      Tx2Line     Rx2Line     DownholeDataType c1z", true, true, true,
       21},
      {"TxLine      RxLine      DownholeDataType C1z", false, true, false, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    const std::optional<LookupLayout> layout = lookup_layout(c.header);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->second_labels, c.second);
    EXPECT_EQ(layout->downhole_type, c.downhole);
    EXPECT_EQ(layout->elevations, c.elevations);
    EXPECT_EQ(layout->field_count(), c.fields);
  }
  for (const char* refused : {"TxLine RxLine C1", "", "txline      rxline"})
    EXPECT_FALSE(lookup_layout(refused).has_value()) << refused;
}

class LookupLoadTest : public ImportMenuTest {
 protected:
  void load(int32_t entry, const std::string& text) {
    choose_file("lookup.dat", text);
    menu_import_inversion(entry, services_);
  }
  std::string last_message() const { return shown().empty() ? "" : shown().back(); }
};

TEST_F(LookupLoadTest, EachEntryFillsItsOwnTable) {
  const std::string file = std::string(kPlainHeader) + "\nL1 L2 10 20 30 40 1 2 3 4 5 6 7 8\n";
  load(9, file);
  EXPECT_EQ(last_message(), "The lookup data has been loaded");
  EXPECT_EQ(count_rows("UBC3D Locations Table"), 1);
  EXPECT_FALSE(file_has_table("RESINV3D Locations Table"));
  load(10, file);
  EXPECT_EQ(count_rows("RESINV3D Locations Table"), 1);
  // Without second labels they repeat the first; no elevations in the file: 0.
  EXPECT_EQ(
      value_where("RESINV3D Locations Table", "Tx2Line", "TxLine = ?", {Value("L1")}).as_text(),
      "L1");
  EXPECT_EQ(
      value_where("RESINV3D Locations Table", "Rx2Line", "TxLine = ?", {Value("L1")}).as_text(),
      "L2");
  EXPECT_EQ(value_where("RESINV3D Locations Table", "P2Y", "TxLine = ?", {Value("L1")}).as_double(),
            8);
  EXPECT_EQ(value_where("RESINV3D Locations Table", "P2Z", "TxLine = ?", {Value("L1")}).as_double(),
            0);
}

TEST_F(LookupLoadTest, ShortRecordsAreSkippedByTheLayoutsCount) {
  const struct {
    const char* name;
    std::string file;
    int32_t rows;
  } cases[] = {
      {"13 fields", std::string(kPlainHeader) + "\nA B 1 2 3 4 1 2 3 4 5 6 7\n", 0},
      {"c1z, 17 fields", "TxLine      RxLine      c1z\nA B 1 2 3 4 1 2 3 4 5 6 7 8 9 10 11\n", 0},
      {"c1z, 18 fields", "TxLine      RxLine      c1z\nA B 1 2 3 4 1 2 3 4 5 6 7 8 9 10 11 12\n",
       1},
      // A record without its downhole type or second labels lacks fields it must have.
      {"second labels and type, 16 fields",
       "TxLine      RxLine      Tx2Line     Rx2Line     DownholeDataType\n"
       "A B C D 2 1 2 3 4 1 2 3 4 5 6 7\n",
       0},
      {"quoted record with a comma",
       std::string(kPlainHeader) + "\n\"A B 1 2 3 4 1 2 3 4 5 6 7 8\"\nA B 5 6 7 8 1 2 3 4 5 "
                                   "6 7 8, note\n",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (file_has_table("UBC3D Locations Table")) prompt_->queue_answer(Answer::No);
    load(9, c.file);
    EXPECT_EQ(last_message(), "The lookup data has been loaded");
    EXPECT_EQ(count_rows("UBC3D Locations Table"), c.rows);
  }
}

TEST_F(LookupLoadTest, DownholeTypeFollowsTheSecondLabels) {
  load(9,
       "TxLine      RxLine      Tx2Line     Rx2Line     DownholeDataType C1 C2 P1 P2\n"
       "T1 R1 T2 R2 3 10 20 30 40 1 2 3 4 5 6 7 8\n");
  const std::string t = "UBC3D Locations Table";
  EXPECT_EQ(value_where(t, "Tx2Line", "TxLine = ?", {Value("T1")}).as_text(), "T2");
  EXPECT_EQ(value_where(t, "Rx2Line", "TxLine = ?", {Value("T1")}).as_text(), "R2");
  EXPECT_EQ(value_where(t, "DownholeDataType", "TxLine = ?", {Value("T1")}).as_long(), 3);
  EXPECT_EQ(value_where(t, "C1", "TxLine = ?", {Value("T1")}).as_double(), 10);
  EXPECT_EQ(value_where(t, "P2", "TxLine = ?", {Value("T1")}).as_double(), 40);
  EXPECT_EQ(value_where(t, "C1X", "TxLine = ?", {Value("T1")}).as_double(), 1);
}

TEST_F(LookupLoadTest, MergeAddsMissingColumnsAndOnlyNewRecords) {
  // A table of an older layout, without second labels and downhole type.
  db().Execute(
      "CREATE TABLE [UBC3D Locations Table] (ID COUNTER, TxLine TEXT(32), RxLine TEXT(32), C1 "
      "DOUBLE, C2 DOUBLE, P1 DOUBLE, P2 DOUBLE, C1X DOUBLE, C1Y DOUBLE, C1Z DOUBLE, C2X DOUBLE, "
      "C2Y DOUBLE, C2Z DOUBLE, P1X DOUBLE, P1Y DOUBLE, P1Z DOUBLE, P2X DOUBLE, P2Y DOUBLE, P2Z "
      "DOUBLE)");
  db().Execute(
      "INSERT INTO [UBC3D Locations Table] (TxLine, RxLine, C1, C2, P1, P2) VALUES "
      "('Old', 'OldR', 1, 2, 3, 4)");
  const std::string file = std::string(kPlainHeader) +
                           "\nA B 10.25 20 30 40 1 2 3 4 5 6 7 8\n"
                           "A B 12.3456 20 30 40 1 2 3 4 5 6 7 8\n";
  prompt_->queue_answer(Answer::Yes);
  load(9, file);
  const std::string t = "UBC3D Locations Table";
  EXPECT_EQ(value_where(t, "Tx2Line", "TxLine = ?", {Value("Old")}).as_text(), "Old");
  EXPECT_EQ(value_where(t, "Rx2Line", "TxLine = ?", {Value("Old")}).as_text(), "OldR");
  EXPECT_EQ(value_where(t, "DownholeDataType", "TxLine = ?", {Value("Old")}).as_long(), 0);
  EXPECT_EQ(count_rows(t), 3);
  // The same file again: the record of two decimals is found, 12.3456 (compared as
  // 12.35) is not.
  prompt_->queue_answer(Answer::Yes);
  load(9, file);
  EXPECT_EQ(count_rows(t), 4);
  EXPECT_EQ(count_rows(t, "C1 = 10.25"), 1);
  EXPECT_EQ(count_rows(t, "C1 > 12.3 AND C1 < 12.4"), 2);
  EXPECT_EQ(shown().front(), kMergeQuestion);
}

TEST_F(LookupLoadTest, NoRecreatesAndCancelKeepsTheTable) {
  const std::string file = std::string(kPlainHeader) + "\nA B 1 2 3 4 1 2 3 4 5 6 7 8\n";
  load(10, file);
  db().Execute("INSERT INTO [RESINV3D Locations Table] (TxLine, RxLine) VALUES ('X', 'Y')");
  prompt_->queue_answer(Answer::Cancel);
  load(10, std::string(kPlainHeader) + "\nC D 1 2 3 4 1 2 3 4 5 6 7 8\n");
  EXPECT_EQ(count_rows("RESINV3D Locations Table"), 2);
  EXPECT_EQ(last_message(), kMergeQuestion);
  prompt_->queue_answer(Answer::No);
  load(10, file);
  EXPECT_EQ(count_rows("RESINV3D Locations Table"), 1);
  EXPECT_EQ(count_rows("RESINV3D Locations Table", "TxLine = 'X'"), 0);
}

TEST_F(LookupLoadTest, RefusedAndFailingFilesAreReported) {
  load(9, "Tx Rx C1\nA B 1 2 3 4 1 2 3 4 5 6 7 8\n");
  EXPECT_EQ(last_message(), "The specified file does not have the correct format");
  // The table was prepared before the header was read.
  EXPECT_EQ(count_rows("UBC3D Locations Table"), 0);

  // An unreadable number: the message names the file and line; nothing of the file stays.
  prompt_->queue_answer(Answer::Yes);
  load(9,
       std::string(kPlainHeader) + "\nA B 1 2 3 4 1 2 3 4 5 6 7 8\nA B 5 x 3 4 1 2 3 4 5 6 7 8\n");
  EXPECT_NE(last_message().find(path("lookup.dat") + ", line 3"), std::string::npos)
      << last_message();
  EXPECT_NE(last_message().find("\"x\" is not a number"), std::string::npos);
  EXPECT_EQ(count_rows("UBC3D Locations Table"), 0);

  dialogs_->answer(std::nullopt);
  menu_import_inversion(9, services_);
  EXPECT_EQ(last_message(), "No data file was selected");
}

}  // namespace
}  // namespace orvex::mainwin::testing
