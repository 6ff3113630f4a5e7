// The refusal's look at a file's first lines: which formats without a reader it names
// (and which near likenesses it leaves unnamed, as every file the import does read), and
// the shape of lines it gives for any other file.
#include "import/driver/file_layout_refusal.h"

#include "support/test_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orvex::import {
namespace {

std::string named(std::string_view text) {
  const ForeignLayout* layout = recognised_layout(LayoutSample::of_text(text));
  return layout == nullptr ? "none" : std::string(layout->name);
}

TEST(ForeignLayouts, EachIsKnownByItsOwnLinesAndNotByLikenesses) {
  const struct {
    const char* name;
    std::string_view text;
    const char* layout;
  } cases[] = {
      {"BERT", "4\n# x z\n0 0\n1 0\n2 0\n3 0\n1\n# a b m n r\n1 2 3 4 10.2\n",
       "a BERT unified data file"},
      {"BERT, counts with remarks and three axes",
       "4 # Number of electrodes\n#x y z\n0 0 0\n1 0 0\n", "a BERT unified data file"},
      {"a count, then a remark that is no axis list", "4\n# x rho\n0 0\n", "none"},
      {"two numbers before the axes", "4 2\n# x z\n0 0\n", "none"},
      {"a count that is not whole", "4.5\n# x z\n0 0\n", "none"},
      {"a named line before the axes", "LINE 100N\n# x y z\n0 0 0\n", "none"},
      {"DAS-1", "#Project_Name a\n#elec_start\n1,1 0 0 0\n#elec_end\n", "an MPT DAS-1 data file"},
      {"DAS-1 data alone", "#Instrument DAS-1\n#data_start\n!num A B M N\n#data_end\n",
       "an MPT DAS-1 data file"},
      {"a note that names the data start", "Notes: the #data_start line follows\n", "none"},
      {"BGS PRIME", "Prime export\nmeasurement_num:\tpt_p1_no:\tpt_p2_no:\n",
       "a BGS PRIME data file"},
      {"Electra", "# Total enabled electrodes\n4\n0\t0\t0\n", "an Electra data file"},
      {"Electra, complete output", "#Creation date\n2021-05-04\n#Total electrodes\n4\n",
       "an Electra data file"},
      {"a remark on electrodes", "# electrodes 4\n1 2 3\n", "none"},
      {"Lippmann", "* Data file >a.tx0<\n* Electrode positions ****\n",
       "a Lippmann .tx0 data file"},
      {"Lippmann by its device", "* Measuring device * type = LGM 4-Point Light 10W\n",
       "a Lippmann .tx0 data file"},
      {"electrode positions outside a remark", "Electrode positions\n0 0 0\n", "none"},
      {"a Geosoft column file", "LINE 100N\nSTN C1 C2 P1 P2 RES\n100 0 10 20 30 105.2\n", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(named(c.text), c.layout);
  }
}

// No file of another program that the import reads is taken for a format without a
// reader: the named refusal replaces what a reader found, so a wrong claim would hide it.
TEST(ForeignLayouts, NoFileTheImportReadsIsTakenForOne) {
  for (const char* folder : {"iris-prosys", "resipy-examples"})
    for (const auto& entry :
         std::filesystem::directory_iterator(kestrine::testing::testdata(folder))) {
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(recognised_layout(LayoutSample(entry.path().string())), nullptr);
    }
}

std::string repeated(std::string_view line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

TEST(FirstLinesSeen, NamesTheRunsOfLinesOfEachKind) {
  const std::string long_line(50, 'w');
  const struct {
    const char* name;
    std::string text;
    std::string seen;
  } cases[] = {
      {"numbers parted by blanks, commas and semicolons", "1 2 3\n4,5;6\n-1e3\t0.5 7\n",
       "its first lines are 3 lines of 3 numbers each"},
      {"one number, then a remark and pairs", "6\n# x z\n0 0\n1 0\n",
       "its first lines are a line of one number, a line beginning with \"#\" (\"# x z\") and "
       "2 lines of 2 numbers each"},
      {"text runs quote their first line", "survey notes\nday two\n",
       "its first lines are 2 lines of text, the first \"survey notes\""},
      {"a long line is cut", long_line + "\n",
       "its first lines are a line of text (\"" + std::string(40, 'w') + "...\")"},
      {"runs beyond the fourth are left out", "a\n1\n#b\n1 2\n*c\n",
       "its first lines are a line of text (\"a\"), a line of one number, a line beginning "
       "with \"#\" (\"#b\") and a line of 2 numbers, then more"},
      {"lines beyond the twelfth are left out", repeated("1 2\n", 13),
       "its first lines are 12 lines of 2 numbers each, then more"},
      {"blank lines only", "\n  \n\t\n", "it holds only blank lines"},
      {"a NUL byte", std::string("ab\0cd\n", 6), "it holds binary data, not lines of text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(first_lines_seen(LayoutSample::of_text(c.text)), c.seen);
  }
}

TEST(FirstLinesSeen, ReadersAreNamedWithTheirArticle) {
  EXPECT_EQ(with_article("IRIS ELREC file"), "an IRIS ELREC file");
  EXPECT_EQ(with_article("Column data file"), "a Column data file");
  EXPECT_EQ(with_article("UBC observed or predicted data"), "a UBC observed or predicted data");
}

}  // namespace
}  // namespace orvex::import
