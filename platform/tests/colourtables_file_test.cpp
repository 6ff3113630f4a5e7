// Colour-table files: the six kinds told apart by their first line, their column models
// and scales, the failures with their messages, and the ENVI conversion.
#include "colourtables/colour_table_file.h"

#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"
#include "support/file_bytes.h"
#include "support/qelmath_binding.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kestrine::colourtables {
namespace {

// A strict prompt, a scratch folder and the numerical library bound (HSV tables and
// smooth colour scales are computed through it).
class ColourTableFileTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_prompt_ = kestrine::prompt::install_prompt(prompt_);
    ASSERT_TRUE(library_.bind()) << library_.error;
  }
  void TearDown() override {
    library_.release();
    for (const auto& q : prompt_->unscripted()) ADD_FAILURE() << "unscripted question: " << q.text;
    kestrine::prompt::install_prompt(previous_prompt_);
  }
  std::string path(const std::string& name) const { return (scratch_.path() / name).string(); }
  void write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read_file(const std::string& name) const {
    return kestrine::testing::file_bytes(path(name));
  }
  std::vector<std::string> shown() const { return prompt_->texts(); }

 private:
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_ =
      std::make_shared<kestrine::prompt::ScriptedPrompt>(
          kestrine::prompt::ScriptedPrompt::Mode::Strict);
  std::shared_ptr<kestrine::prompt::Prompt> previous_prompt_;
  kestrine::testing::ScratchFolder scratch_{false, "kestrine-colourtables-"};
  kestrine::testing::QelmathBinding library_;
};

constexpr const char* kInvalid =
    "The specified file does not appear to be a valid colour table file";
constexpr const char* kConverted =
    "The specified ENVI palette file has been converted to Geosoft format files. Please "
    "reselect the desired palette.";

struct Rgb {
  float r, g, b;
};

struct TableCase {
  const char* name;
  std::string text;
  int32_t status;
  int32_t count;
  std::vector<std::pair<int32_t, Rgb>> rows;  // 0-based row and its colour
  std::vector<std::string> messages;
};

// Test names and failures show the case's name rather than its bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class ColourTableFileTest : public ColourTableFileTestBase,
                            public ::testing::WithParamInterface<TableCase> {};

std::string ramp_rows() {
  std::string text = "{ red green blue }\r\n";
  for (int k = 0; k < 256; ++k)
    text += std::to_string(k) + " 0 " + std::to_string(255 - k) + "\r\n";
  return text;
}

std::string palette_section(int entries) {
  std::string text = "[INFORMATION]\nName=test\n\n[palette]\n";
  for (int i = 0; i < entries; ++i)
    text += "Class" + std::to_string(i) + "=" + std::to_string(i) +
            "\nColor=" + std::to_string(i == 1 ? 0xFF8000 : 255) + "\nNext=0\n";
  return text;
}

const float k1 = 1.0f / 255.0f;

INSTANTIATE_TEST_SUITE_P(
    Kinds, ColourTableFileTest,
    ::testing::Values(
        TableCase{"HeadedRowsOfBytes",
                  ramp_rows(),
                  0,
                  256,
                  {{0, {0, 0, 1}}, {51, {51 * k1, 0, 204 * k1}}, {255, {1, 0, 0}}},
                  {}},
        TableCase{"HeadedFractionsKept",
                  "{ red green blue }\n0 0.5 1\n1 0 0.25\n",
                  0,
                  2,
                  {{0, {0, 0.5f, 1}}, {1, {1, 0, 0.25f}}},
                  {}},
        TableCase{"HeadedBelowOneIsBytes",
                  "{ red green blue }\n0 0.4 0.8\n0.8 0 0\n",
                  0,
                  2,
                  {{0, {0, 0.4f * k1, 0.8f * k1}}, {1, {0.8f * k1, 0, 0}}},
                  {}},
        TableCase{"SimpleFromThreeNumbers",
                  "0 0 0\n0.5 0.25 1\n1 1 1\n",
                  0,
                  3,
                  {{1, {0.5f, 0.25f, 1}}, {2, {1, 1, 1}}},
                  {}},
        TableCase{"LinesEndedByCarriageReturns",
                  "0 0 0\r0.5 0.25 1\r1 1 1",
                  0,
                  3,
                  {{1, {0.5f, 0.25f, 1}}, {2, {1, 1, 1}}},
                  {}},
        TableCase{"SimpleRejectsAboveOne",
                  "0 0 0\n0.5 0.5 0.5\n1.5 0 0\n",
                  -1,
                  0,
                  {},
                  {"The colour definitions are not valid on line 3"}},
        TableCase{"SimpleKeywordLineIsSkipped",
                  "SIMPLE\n0 0 0\n1 0.5 0\n",
                  0,
                  2,
                  {{1, {1, 0.5f, 0}}},
                  {}},
        TableCase{"CyanMagentaYellowIsCmy",
                  "{ CYAN MAGENTA YELLOW }\n255 0 0\n0 0 255\n",
                  0,
                  2,
                  {{0, {0, 1, 1}}, {1, {1, 1, 0}}},
                  {}},
        TableCase{"CMYLettersAreRgb",
                  "{ C M Y }\n255 0 0\n0 0 255\n",
                  0,
                  2,
                  {{0, {1, 0, 0}}, {1, {0, 0, 1}}},
                  {}},
        TableCase{"ZoneWithCmy",
                  "{ ZONE C M Y }\n10 255 0 0\n20 0 0 255\n",
                  0,
                  2,
                  {{0, {0, 1, 1}}, {1, {1, 1, 0}}},
                  {}},
        TableCase{"ZoneWithKcmy",
                  "{ ZONE K C M Y }\n10 0 255 0 0\n20 255 0 0 0\n",
                  0,
                  2,
                  {{0, {0, 1, 1}}, {1, {0, 0, 0}}},
                  {}},
        TableCase{"KcmyFromFourColumns",
                  "{ K C M Y }\n0 0 255 0\n51 0 0 0\n",
                  0,
                  2,
                  {{0, {1, 0, 1}}, {1, {0.8f, 0.8f, 0.8f}}},
                  {}},
        TableCase{"LookupStopsAtBrace",
                  "GEOIMAGE LOOKUPTABLE\n\tLUT {\n0 65535 0 0\n1 0 0 65535 # blue\n}\n2 0 0 0\n",
                  0,
                  2,
                  {{0, {1, 0, 0}}, {1, {0, 0, 1}}},
                  {}},
        TableCase{"LookupWithoutLutLine", "LOOKUPTABLE\n0 65535 0 0\n", -1, 0, {}, {}},
        TableCase{"HsvThroughLibrary",
                  "{ HUE SAT VAL }\n0 0 255\n0 0 0\n",
                  0,
                  2,
                  {{0, {0.57735f, 0.57735f, 0.57735f}}, {1, {0, 0, 0}}},
                  {}},
        TableCase{"CommentLineIsNoTable", "# just a note\n0 0 0\n", -1, 0, {}, {kInvalid}},
        TableCase{"UnknownHeader", "{ A B }\n1 2\n", -1, 0, {}, {kInvalid}},
        TableCase{"OneColourKeepsItsCount", "0 0 0\n", -1, 1, {}, {}},
        TableCase{"EmptyFile", "\n\n", -1, 0, {}, {}},
        TableCase{"PaletteSection",
                  palette_section(255),
                  0,
                  255,
                  {{0, {1, 0, 0}}, {1, {0, 128 * k1, 1}}},
                  {}},
        TableCase{"PaletteSectionCutShort", palette_section(100), -1, 0, {}, {kInvalid}},
        TableCase{"PaletteWithoutSection", "[INFORMATION]\nName=x\n", -1, 0, {}, {}},
        TableCase{"ColourScaleSmoothOnLastLine",
                  "[AGSCOLORSCALE]\nPaletteType=Smooth\nBaseColors=255,0,0:0,0,255",
                  0,
                  255,
                  {{0, {1, 0, 0}}, {127, {0.5f, 0, 0.5f}}, {254, {0, 0, 1}}},
                  {}},
        TableCase{"ColourScaleStepped",
                  "[AGSCOLORSCALE]\nPaletteType=Stepped\nBaseColors=255,0,0:0,255,0\nX=1\n",
                  0,
                  2,
                  {{0, {1, 0, 0}}, {1, {0, 1, 0}}},
                  {}},
        TableCase{"ColourScaleOneItem", "[AGSCOLORSCALE]\nBaseColors=255,0,0\n", -1, 0, {}, {}},
        // A component of 1e50 once blended into NaN colours that no palette entry holds.
        TableCase{"ColourScaleComponentBeyondAByte",
                  "[AGSCOLORSCALE]\nPaletteType=Smooth\nBaseColors=255,0,0:0,1" +
                      std::string(50, '0') + ",0:0,0,255\nX=1\n",
                  -1,
                  0,
                  {},
                  {"The colour definitions are not valid on line 2"}},
        TableCase{"ColourScaleNegativeComponent",
                  "[AGSCOLORSCALE]\nBaseColors=255,0,0:0,0,-1\nX=1\n",
                  -1,
                  0,
                  {},
                  {"The colour definitions are not valid on line 2"}},
        TableCase{"ColourScaleWithoutColours", "[AGSCOLORSCALE]\nMinimum=0\n", -1, 0, {}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(ColourTableFileTest, ReadsTheTable) {
  const TableCase& c = GetParam();
  write_file("table.tbl", c.text);
  ColourTable table;
  int32_t status = 99;
  read_colour_table_file(path("table.tbl"), table, status);
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(table.count, c.count);
  for (const auto& [row, rgb] : c.rows) {
    EXPECT_NEAR(table.at(row, 0), rgb.r, 1e-4) << "row " << row;
    EXPECT_NEAR(table.at(row, 1), rgb.g, 1e-4) << "row " << row;
    EXPECT_NEAR(table.at(row, 2), rgb.b, 1e-4) << "row " << row;
  }
  EXPECT_EQ(shown(), c.messages);
}

TEST_F(ColourTableFileTest, RowsBeyondTheTableAreNotRead) {
  std::string text = "{ red green blue }\n";
  for (int k = 0; k < colour_table_rows + 10; ++k) text += "1 2 3\n";
  write_file("long.tbl", text);
  ColourTable table;
  int32_t status = 0;
  read_colour_table_file(path("long.tbl"), table, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(table.count, colour_table_rows);
}

TEST_F(ColourTableFileTest, LineOfMoreThanSixteenFieldsIsReported) {
  std::string line;
  for (int k = 0; k < 17; ++k) line += "1 ";
  write_file("wide.tbl", line + "\n");
  ColourTable table;
  int32_t status = 0;
  read_colour_table_file(path("wide.tbl"), table, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(shown(), (std::vector<std::string>{
                         "A line of the colour table holds more than 16 fields", kInvalid}));
}

TEST_F(ColourTableFileTest, EmptyPathAndMissingFile) {
  ColourTable table;
  table.count = 5;
  int32_t status = 0;
  read_colour_table_file("", table, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(table.count, 0);
  EXPECT_TRUE(shown().empty());
  read_colour_table_file(path("missing.tbl"), table, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(shown().size(), 1u);
}

// An ENVI palette file of n palettes: palette j has red j, green = colour index, blue
// 255 - index.
std::string envi_file(const std::vector<std::string>& names) {
  const size_t n = names.size();
  std::string bytes(1, static_cast<char>(n));
  for (size_t j = 0; j < n; ++j) {
    bytes += std::string(256, static_cast<char>(j + 1));
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(255 - i);
  }
  for (const std::string& name : names) {
    std::string padded = name;
    padded.resize(32, ' ');
    bytes += padded;
  }
  return bytes;
}

TEST_F(ColourTableFileTest, EnviPalettesBecomeHeadedTables) {
  const std::string bytes =
      envi_file({"grey/ramp", std::string("bad\\na:me\x01", 10), std::string(32, '\0')});
  ASSERT_EQ(bytes.size(), 2401u);
  write_file("colours.pal", bytes);
  write_file("grey_ramp.tbl", "kept");
  ColourTable table;
  int32_t status = 0;
  read_colour_table_file(path("colours.pal"), table, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(shown(), std::vector<std::string>{kConverted});
  EXPECT_EQ(read_file("grey_ramp.tbl"), "kept");
  EXPECT_TRUE(std::filesystem::exists(path("palette_3.tbl")));
  const std::string written = read_file("bad_na_me_.tbl");
  ASSERT_EQ(written.size(), 25u + 256u * 23u);
  EXPECT_EQ(written.substr(0, 25), "{   red  green   blue }\r\n");
  EXPECT_EQ(written.substr(25, 23), "      2      0    255\r\n");
  EXPECT_EQ(written.substr(25 + 255 * 23), "      2    255      0\r\n");

  // The written table reads back as the palette's colours.
  read_colour_table_file(path("bad_na_me_.tbl"), table, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(table.count, 256);
  EXPECT_NEAR(table.at(128, 1), 128.0f / 255.0f, 1e-6);
}

TEST_F(ColourTableFileTest, EnviFileOfWrongLengthIsRejected) {
  write_file("short.pal", envi_file({"a", "b", "c"}).substr(0, 2400));
  ColourTable table;
  int32_t status = 0;
  read_colour_table_file(path("short.pal"), table, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(shown(), std::vector<std::string>{kInvalid});
  EXPECT_FALSE(std::filesystem::exists(path("a.tbl")));
}

}  // namespace
}  // namespace kestrine::colourtables
