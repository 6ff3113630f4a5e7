// The shared parts of the export files: their names, their number cells and the text
// lines of an output file.
#include "../support/util_test_support.h"

#include "export/output_file.h"
#include "export/output_file_names.h"
#include "export/output_numbers.h"
#include "paths/path_names.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex::output {
namespace {

TEST(OutputFileNames, LineLabelsInFileNameForm) {
  struct Case {
    const char* label;
    const char* form;
  };
  const Case cases[] = {
      {"1200.50N", "1200.5N"},
      {"1200.00E", "1200E"},
      {"100.00N", "100N"},
      {"1200N", "1200N"},
      {"A12", "A12"},
      {"-50.5e", "-50.5e"},
      {"1000.0S", "1000S"},
      {"", ""},
      // Without a direction letter nothing is set aside: 100.00 must not become 1000.
      {"100.00", "100"},
      {"100.50", "100.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(line_file_form(c.label), c.form) << c.label;
}

TEST(OutputFileNames, DefaultNamesAndTheExtensionOfAChosenName) {
  EXPECT_EQ(output_file_name("Line_100N", "dat"), "Line_100N.dat");
  EXPECT_EQ(output_file_name("Rx100N_Tx200N", "avg", true), "Rx100N_Tx200N_emc.avg");

  struct Case {
    const char* chosen;
    const char* written;
  };
  const Case cases[] = {
      {"/out/north", "/out/north.dat"},
      {"/out/north.DAT", "/out/north.DAT"},
      {"/out/north.txt", "/out/north.txt"},
      {"/out/sur.vey/north", "/out/sur.vey/north.dat"},  // a point in a folder name is no extension
      {"C:\\sur.vey\\north", "C:\\sur.vey\\north.dat"},  // nor in a Windows-made one
      {"/out/north.", "/out/north..dat"},  // the save dialogs' rule: no text after the point
  };
  for (const Case& c : cases)
    EXPECT_EQ(kestrine::paths::with_default_extension(c.chosen, "dat"), c.written) << c.chosen;
  EXPECT_EQ(kestrine::paths::with_default_extension("/out/north", ""), "/out/north");
}

TEST(OutputNumbers, CellsByPatternRightAlignedOrCut) {
  struct Case {
    double value;
    const char* pattern;
    int width;
    const char* cell;
  };
  const Case cases[] = {
      {1500.04, "0.0", 10, "    1500.0"},
      {-0.25, "0.0", 10, "      -0.3"},  // halves away from zero
      {12.345, "0.00", 8, "   12.35"},
      {0.000123, "0.0000E+00", 12, "  1.2300E-04"},
      {42, "0", 4, "  42"},
      {123456789.5, "0.00", 10, "123456789."},  // longer than the cell: its first characters
  };
  for (const Case& c : cases) EXPECT_EQ(number_cell(c.value, c.pattern, c.width), c.cell) << c.cell;
}

class OutputFileText : public util::testing::UtilTest {};

TEST_F(OutputFileText, LinesAreWindows1252EndedByCrLf) {
  OutputFile file(dir_ / "text.dat");
  file.write_line("Überprüfung 25°");
  file.write_text("a");
  file.write_bytes(std::string("\x00\xFF", 2));
  file.write_line();
  // Nothing under the target's name until the file is finished.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "text.dat"));
  file.finish();
  EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "text.dat"),
            std::string("\xDC"
                        "berpr\xFC"
                        "fung 25\xB0\r\na\x00\xFF\r\n",
                        22));
}

}  // namespace
}  // namespace orvex::output
