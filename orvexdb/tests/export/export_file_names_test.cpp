// The shared parts of the export files: their names, their number cells and the text
// lines of an output file.
#include "../support/util_test_support.h"

#include "base/number_format.h"
#include "export/output_file.h"
#include "export/output_file_names.h"
#include "export/output_numbers.h"
#include "paths/path_names.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// A cell appended to a line is the cell the string form gives, after what the line held:
// right-aligned and never cut, and the spaced form's one blank before a full text.
TEST(OutputNumbers, AppendedCellsAreTheCellsOfTheStringForms) {
  struct Case {
    std::string_view text;
    int32_t width;
    const char* right;   // right_aligned
    const char* spaced;  // spaced_cell
  };
  const Case cases[] = {
      {"1.5", 6, "   1.5", "   1.5"},
      {"12345.5", 7, "12345.5", " 12345.5"},
      {"12345.5", 3, "12345.5", " 12345.5"},
      {"", 3, "   ", "   "},
      {"7", 0, "7", " 7"},
      {"7", -2, "7", " 7"},
      {"\xC2\xB5m", 5, "  \xC2\xB5m", "   \xC2\xB5m"},  // padded by characters when spaced
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    EXPECT_EQ(kestrine::base::right_aligned(std::string(c.text), c.width), c.right);
    EXPECT_EQ(spaced_cell(c.text, c.width), c.spaced);
    std::string line = "ab";
    kestrine::base::append_right_aligned(line, c.text, c.width);
    EXPECT_EQ(line, std::string("ab") + c.right);
    line = "ab";
    append_spaced_cell(line, c.text, c.width);
    EXPECT_EQ(line, std::string("ab") + c.spaced);
  }
  std::string line = "x";
  append_spaced_number_cell(line, 0.000123, "0.0000E+0", 12);
  EXPECT_EQ(line, "x" + spaced_number_cell(0.000123, "0.0000E+0", 12));
  EXPECT_EQ(line, "x   1.2300E-4");
}

// Pairs whose labels make one name get distinct names in a run; a pair whose labels
// stand in the name keeps it, whatever its place, and a numbered name never takes the
// name of a pair still to come. Names only one pair makes stay as they are.
TEST(OutputFileNames, PairsOfOneNameGetNumberedNames) {
  struct Named {
    const char* rx;
    const char* tx;
    const char* made;
    const char* name;
    bool writes = true;  // the pair writes its files
  };
  struct Case {
    const char* what;
    bool all_expected;  // the run notes every pair first, as a run of all lines does
    std::vector<Named> pairs;
    const char* note;
  };
  const Case cases[] = {
      {"characters a file name cannot hold",
       true,
       {{"a:b", "a:b", "Line_a_b", "Line_a_b_2"},
        {"a\\b", "a\\b", "Line_a_b", "Line_a_b_3"},
        {"a_b", "a_b", "Line_a_b", "Line_a_b"}},
       "\n\"a:b\" as Line_a_b_2\n\"a\\b\" as Line_a_b_3"},
      {"a later line's own name is not taken",
       true,
       {{"a:b", "a:b", "Line_a_b", "Line_a_b_3"},
        {"a_b", "a_b", "Line_a_b", "Line_a_b"},
        {"a_b_2", "a_b_2", "Line_a_b_2", "Line_a_b_2"}},
       "\n\"a:b\" as Line_a_b_3"},
      {"what the file form drops, and two lines",
       true,
       {{"100.00N", "100.00N", "Line_100N", "Line_100N_2"},
        {"100N", "100N", "Line_100N", "Line_100N"},
        {"-200E", "-200E", "Line_200W", "Line_200W_2"},
        {"200W", "200W", "Line_200W", "Line_200W"},
        {"a/b", "c", "Rxa_b_Txc", "Rxa_b_Txc_2"},
        {"a_b", "c", "Rxa_b_Txc", "Rxa_b_Txc"}},
       "\n\"100.00N\" as Line_100N_2\n\"-200E\" as Line_200W_2\n\"Rx a/b Tx c\" as "
       "Rxa_b_Txc_2"},
      {"no label changed: the first keeps the name",
       true,
       {{"a_Txb", "c", "Rxa_Txb_Txc", "Rxa_Txb_Txc"},
        {"a", "b_Txc", "Rxa_Txb_Txc", "Rxa_Txb_Txc_2"}},
       "\n\"Rx a Tx b_Txc\" as Rxa_Txb_Txc_2"},
      {"a pair named twice keeps its name",
       true,
       {{"a:b", "a:b", "Line_a_b", "Line_a_b_2"},
        {"a_b", "a_b", "Line_a_b", "Line_a_b"},
        {"a:b", "a:b", "Line_a_b", "Line_a_b_2"}},
       "\n\"a:b\" as Line_a_b_2"},
      {"not noted first: the first keeps the name",
       false,
       {{"a:b", "a:b", "Line_a_b", "Line_a_b"}, {"a_b", "a_b", "Line_a_b", "Line_a_b_2"}},
       "\n\"a_b\" as Line_a_b_2"},
      {"a renamed line that writes nothing is not named",
       true,
       {{"a:b", "a:b", "Line_a_b", "Line_a_b_2", false},
        {"a\\b", "a\\b", "Line_a_b", "Line_a_b_3"},
        {"a_b", "a_b", "Line_a_b", "Line_a_b"}},
       "\n\"a\\b\" as Line_a_b_3"},
      {"distinct names",
       true,
       {{"100N", "100N", "Line_100N", "Line_100N"},
        {"200N", "100N", "Rx200N_Tx100N", "Rx200N_Tx100N"}},
       ""},
  };
  const std::string head =
      "Lines whose labels make the file name of another line were written under names of "
      "their own:";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineFileNames names;
    if (c.all_expected)
      for (const Named& p : c.pairs) names.expect(p.rx, p.tx, p.made);
    for (const Named& p : c.pairs) {
      EXPECT_EQ(names.name(p.rx, p.tx, p.made), p.name) << p.rx;
      if (p.writes) names.wrote(p.name);
    }
    const std::string note = *c.note ? head + c.note : "";
    EXPECT_EQ(names.renamed_note(), note);
    const std::string done = "Data output complete\n\nThe files are in /data/out";
    EXPECT_EQ(names.closing_message("Data output complete", "/data/out/"),
              note.empty() ? done : done + "\n\n" + note);
  }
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

class RunFoldersTest : public util::testing::UtilTest {};

// The folders a run makes go again when it leaves them empty, on a finish and on every
// other way out; what was there before, and a folder that holds a file, stay.
TEST_F(RunFoldersTest, EmptyFoldersTheRunMadeAreRemoved) {
  namespace fs = std::filesystem;
  const fs::path out = dir_ / "out";
  fs::create_directories(out / "Line_1N");
  {
    RunFolders run;
    EXPECT_EQ(run.line_folder(out, "Line_1N", true), out / "Line_1N");  // there before
    EXPECT_EQ(run.line_folder(out, "Line_2N", true), out / "Line_2N");
    EXPECT_EQ(run.line_folder(out, "Line_3N", true), out / "Line_3N");
    EXPECT_EQ(run.line_folder(out, "Line_4N", false), out);  // no line folders: none made
    std::ofstream(out / "Line_3N" / "Line_3N.dat") << "1";
    EXPECT_TRUE(fs::is_directory(out / "Line_2N"));
    // The run ends with an exception or a refusal: no finish().
  }
  EXPECT_TRUE(fs::is_directory(out / "Line_1N"));
  EXPECT_FALSE(fs::exists(out / "Line_2N"));
  EXPECT_TRUE(fs::exists(out / "Line_3N" / "Line_3N.dat"));

  // Made with its output folder: both go when nothing was written in them.
  const fs::path fresh = dir_ / "fresh";
  RunFolders run;
  run.line_folder(fresh, "Line_5N", true);
  EXPECT_TRUE(fs::is_directory(fresh / "Line_5N"));
  run.finish();
  EXPECT_FALSE(fs::exists(fresh));
}

// An older file of a line without data goes only when the run finishes, never when it
// fails; its folder then goes with it when the run had made it.
TEST_F(RunFoldersTest, OlderFilesOfLinesWithoutDataGoAtTheFinish) {
  namespace fs = std::filesystem;
  const fs::path out = dir_ / "out";
  fs::create_directories(out);
  std::ofstream(out / "Line_1N.dat") << "older";
  {
    RunFolders failed;
    failed.drop_at_finish(out / "Line_1N.dat");
  }
  EXPECT_TRUE(fs::exists(out / "Line_1N.dat"));
  RunFolders run;
  run.drop_at_finish(out / "Line_1N.dat");
  run.drop_at_finish(out / "Line_9N.dat");  // never written: nothing to remove
  EXPECT_TRUE(fs::exists(out / "Line_1N.dat"));
  run.finish();
  EXPECT_FALSE(fs::exists(out / "Line_1N.dat"));
  EXPECT_TRUE(fs::is_directory(out));
}

}  // namespace
}  // namespace orvex::output
