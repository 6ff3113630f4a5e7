// A column file imported through the import window with the program's own readers: a
// row that cannot become a reading is refused with its line number and why, counted in
// the summary, and nothing of it is stored; labels the line-label rules take are lines.
#include "../support/real_import_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

using ColumnRefusedRowsTest = RealImportTest;

TEST_F(ColumnRefusedRowsTest, EveryRefusedRowIsNamedAndCounted) {
  const std::string rows[] = {
      "100 0 50 100 150 12.5 1.2 5",    "100N 50 100 150 200 12.5 1.2 5",
      "L200N 0 50 100 150 12.5 1.2 5",  "300S 0 50 100 150 12.5 1.2 5",
      "100 100 150 200 250 12.5 1.2 5", "100 150 200 250 300 12.5 1.2 5",
      "100 200 250 300 350 12.5 1.2 5", "100 250 300 350 400 12.5 1.2 5",
      "ABC 0 50 100 150 12.5 1.2 5",    "Q7 0 50 100 150 12.5 1.2 5",
      "12X 0 50 100 150 12.5 1.2 5",    "- 0 50 100 150 12.5 1.2 5",
      "100 0 50 100 150 12.5 1e308 5",  "1e300 0 50 100 150 12.5 1.2 5",
      "100 0 50 100 150 12.5 1.2",      "100 0 50 100 150 1e308 1.2 5",
      "N 0 50 100 150 12.5 1.2 5",
  };
  std::string file = "LINE 100N DIPOLE=50\nC1_LINE C1 C2 P1 P2 VP I MX\n";
  for (const std::string& row : rows) file += row + "\n";
  // The file's one Mx window is a window set the new survey does not hold yet.
  prompt_->queue_input("Mx window");
  import_own_file("refused.dat", file);

  const std::vector<std::string> texts = prompt_->texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Number of records imported: 8, 9 rows refused: see the list");
  EXPECT_EQ(readings(), 8);
  const std::string& pane = import_window_state().text_pane;
  for (const char* refusal : {
           "Line 11 refused: column 1 (C1_LINE) holds ABC, which is not a line label\r\n",
           "Line 12 refused: column 1 (C1_LINE) holds Q7, which is not a line label\r\n",
           "Line 13 refused: column 1 (C1_LINE) holds 12X, which is not a line label\r\n",
           "Line 14 refused: column 1 (C1_LINE) holds -, which is not a line label\r\n",
           "Line 15 refused: column 7 (I) holds 1e308, which is not a finite number once "
           "scaled\r\n",
           "Line 16 refused: column 1 (C1_LINE) holds 1e300, which gives no line number\r\n",
           "Line 17 refused: the line holds 7 values for 8 columns\r\n",
           "Line 18 refused: column 6 (VP) holds 1e308, which is not a finite number once "
           "scaled\r\n",
           "Line 19 refused: column 1 (C1_LINE) holds N, which is not a line label\r\n",
       })
    EXPECT_NE(pane.find(refusal), std::string::npos) << refusal << "\n" << pane;

  auto rs = db().OpenRecordset(
      "SELECT TxLine, TransmitterCurrent, PrimaryVoltage FROM [Readings Data Table] "
      "ORDER BY ReadingID");
  std::vector<std::string> lines;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    lines.push_back(rs.Fields(0).value().as_text());
    EXPECT_TRUE(std::isfinite(rs.Fields(1).value().as_double()));
    EXPECT_TRUE(std::isfinite(rs.Fields(2).value().as_double()));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"100N", "100N", "200N", "300S", "100N", "100N", "100N",
                                             "100N"}));
}

// "Ignore data not of specified type" with Dipole-Dipole chosen: a row without a Tx or an
// Rx dipole is of another array and is passed over, and the summary counts those rows
// beside the readings imported, so that together they are every row of the file.
TEST_F(ColumnRefusedRowsTest, ReadingsOfAnotherArrayArePassedOverAndCounted) {
  ImportWindowControls& c = import_window_state().controls;
  c.arraytype.items.clear();
  for (const ArrayTypeItem& item : kArrayTypeItems) c.arraytype.items.push_back(item.text);
  c.arraytype.select(1);
  ASSERT_EQ(c.arraytype.text, "Dipole-Dipole");
  c.ignore_other_array_data = true;
  const std::string heading = "LINE 100N DIPOLE=50\nC1_LINE C1 C2 P1 P2 VP I MX\n";
  prompt_->queue_input("Mx window");
  import_own_file("mixed.dat", heading +
                                   "100 0 50 100 150 12.5 1.2 5\n"
                                   "100 50 50 150 200 8 1 6\n"
                                   "100 50 100 150 200 12.5 1.2 5\n"
                                   "100 100 150 200 200 8 1 6\n"
                                   "100 100 150 200 250 12.5 1.2 5\n"
                                   "100 150 150 250 300 8 1 6\n"
                                   "100 150 200 250 300 12.5 1.2 5\n");
  EXPECT_EQ(summary(),
            "Number of records imported: 4\r\n3 readings of another array type: passed over, as "
            "\"Ignore data not of specified type\" asks");
  EXPECT_EQ(readings(), 4);
  auto rs = db().OpenRecordset(
      "SELECT COUNT(*) FROM [Readings Data Table] WHERE TxDipole = 0 OR RxDipole = 0");
  EXPECT_EQ(rs.Fields(0).value().as_long(), 0);

  // A file all of whose readings are of another array says so when it gives none.
  import_own_file("poles.dat",
                  "Pole rows\nLINE 200N DIPOLE=50\nC1_LINE C1 C2 P1 P2 VP I MX\n"
                  "200 50 50 150 200 8 1 6\n200 100 100 150 200 8 1 6\n");
  EXPECT_EQ(readings(), 4);
  const std::vector<std::string> texts = prompt_->texts();
  const std::string why =
      "There was no valid data read from this file (2 readings of another array type: passed "
      "over, as \"Ignore data not of specified type\" asks)";
  EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                         [&](const std::string& t) { return t.find(why) != std::string::npos; }),
            texts.end())
      << ::testing::PrintToString(texts);
}

}  // namespace
}  // namespace orvex::import::testing
