// The names of a 2-D export's line pairs: the entry's lines and numbers, the file form
// of a line name, the base file name and the folder of a pair.
#include "../support/util_test_support.h"

#include "export/output_file.h"
#include "export/twod/line_pair_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orvex::output {
namespace {

TEST(TwoDLineNames, EntryTextsGiveTheirLinesAndNumbers) {
  struct Case {
    const char* entry;
    const char* rx;
    const char* tx;
    double rx_number, tx_number;
  };
  const Case cases[] = {
      {" Rx: 100N Tx: 100N", "100N", "100N", 100, 100},
      {" Rx: -150.5E Tx: 200E", "-150.5E", "200E", -150.5, 200},
      {" Rx: L100 Tx: L100", "L100", "L100", 0, 0},
      {" Rx: 1200.50N Tx: 1300.00N", "1200.50N", "1300.00N", 1200.5, 1300},
  };
  for (const Case& c : cases) {
    std::string rx, tx;
    parse_line_entry(c.entry, rx, tx);
    EXPECT_EQ(rx, c.rx) << c.entry;
    EXPECT_EQ(tx, c.tx) << c.entry;
    EXPECT_EQ(leading_line_number(rx), c.rx_number) << c.entry;
    EXPECT_EQ(leading_line_number(tx), c.tx_number) << c.entry;
  }
}

TEST(TwoDLineNames, FileFormsNeverLeadOutOfTheFolder) {
  struct Case {
    const char* name;
    const char* form;
  };
  const Case cases[] = {
      {"1200.50N", "1200.5N"},
      {"1200.00E", "1200E"},
      {"1200N", "1200N"},
      // A name ending in a digit has no direction letter: 100.0 must not become 1000.
      {"100.0", "100"},
      {"100.50", "100.5"},
      {"../../etc", "______etc"},
      {"a/b\\c:d", "a_b_c_d"},
      {"..", "__"},
      {"line\t1\n", "line_1_"},
  };
  for (const Case& c : cases) EXPECT_EQ(line_name_file_form(c.name), c.form) << c.name;
}

TEST(TwoDLineNames, BaseFileNamesOfOneLineAndOfTwo) {
  struct Case {
    const char* tx;
    const char* rx;
    const char* base;
  };
  const Case cases[] = {
      {"100N", "100N", "Line_100N"},
      {"-200E", "-200E", "Line_200W"},
      {"-100N", "-100N", "Line_100S"},
      {"-50.5e", "-50.5e", "Line_50.5W"},
      {"-7X", "-7X", "-7X"},
      {"L100", "L100", "L100"},
      {"200N", "100N", "Rx100N_Tx200N"},
      {"1300.00N", "1200.50N", "Rx1200.5N_Tx1300N"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        setup_line_file_name(c.tx, c.rx, line_name_file_form(c.tx), line_name_file_form(c.rx)),
        c.base)
        << c.rx << " " << c.tx;
}

class TwoDLineFolderTest : public util::testing::UtilTest {};

TEST_F(TwoDLineFolderTest, LineFoldersAreMadeInsideTheOutputFolderOnly) {
  const std::filesystem::path out = path("out");
  std::filesystem::create_directories(out);
  EXPECT_EQ(line_pair_folder(out, "Line_100N", false), out);
  const std::filesystem::path folder = line_pair_folder(out, "Line_100N", true);
  EXPECT_EQ(folder, out / "Line_100N");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // Names that would leave the folder are refused, and nothing is made outside it.
  for (const char* base : {"..", "../escape", "", "."}) {
    EXPECT_THROW(line_pair_folder(out, base, true), OutputError) << base;
  }
  EXPECT_FALSE(std::filesystem::exists(path("escape")));
  EXPECT_TRUE(path_inside_folder(out, out / "a" / "b"));
  EXPECT_FALSE(path_inside_folder(out, out / ".." / "x"));
}

}  // namespace
}  // namespace orvex::output
