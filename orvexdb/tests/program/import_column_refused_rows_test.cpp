// A column file imported through the import window with the program's own readers: a
// row that cannot become a reading is refused with its line number and why, counted in
// the summary, and nothing of it is stored; labels the line-label rules take are lines.
#include "../support/real_import_test_support.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orvex::import::testing
