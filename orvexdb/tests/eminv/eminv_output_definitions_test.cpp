// Reading EM output definitions files of the current and earlier layouts.
#include "../support/util_test_support.h"

#include "eminv/em_inversion_state.h"
#include "eminv/output/em_output_definitions.h"

#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::eminv {
namespace {

constexpr const char* kFormatMessage = "The file does not appear to have the correct format";

// The lines of a file as the output window writes it: z cell 10, maximum depth 200,
// x cell 25, every option off except those a case turns on.
std::vector<std::string> elo_lines() {
  return {"EMLayer Output definitions",
          "",
          "10",
          " 200          0             0 ",
          " 0 ",
          "25",
          " 0 ",
          " 0 ",
          " 0 ",
          " 0 ",
          " 0 ",
          " 0 ",
          " 0 ",
          " 0             0 ",
          " 0 "};
}

class EmOutputDefinitionsFile : public util::testing::UtilTest {
 protected:
  int32_t read_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    write_file("options.elo", text);
    int32_t status = 99;
    read_emlayer_output_definitions(path("options.elo"), status);
    return status;
  }
  static EMOutputDefinitions& defs() { return em_inversion_state().output_definitions; }
};

TEST_F(EmOutputDefinitionsFile, EveryLineReachesItsField) {
  std::vector<std::string> lines = {"EMLayer Output definitions",
                                    "anything",
                                    "12.5",
                                    " 300          40            7.5 ",
                                    " 1 ",
                                    "30",
                                    " 1 ",
                                    " 1 ",
                                    " 1 ",
                                    " 1 ",
                                    " 1 ",
                                    " 1 ",
                                    " 1 ",
                                    " 1             1 ",
                                    " 1 "};
  defs().OutputFile = "kept.xyz";
  defs().LineName = "L100";
  ASSERT_EQ(read_lines(lines), 0);
  const EMOutputDefinitions& d = defs();
  EXPECT_FLOAT_EQ(d.ZCellSize, 12.5f);
  EXPECT_FLOAT_EQ(d.MaxDepth, 300);
  EXPECT_FLOAT_EQ(d.MaxBasementThickness, 40);
  EXPECT_FLOAT_EQ(d.MaxError, 7.5f);
  EXPECT_TRUE(d.DrapedFromDTM);
  EXPECT_FLOAT_EQ(d.XCellSize, 30);
  EXPECT_EQ(d.UniformSamples, 1);
  EXPECT_TRUE(d.MinCurvatureGrids && d.NNGrids && d.CoordinateGrids && d.StationGrids &&
              d.ResistivityGrids && d.LogResistivityGrids && d.SquareCells);
  EXPECT_TRUE(d.Conductivity[0] && d.Conductivity[1]);
  EXPECT_EQ(d.OutputFile, "kept.xyz");
  EXPECT_EQ(d.LineName, "L100");
  EXPECT_FALSE(d.MakeGrids);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(EmOutputDefinitionsFile, EarlierLayoutsAndFlagValues) {
  struct Case {
    const char* name;
    int line;  // 1-based; 0: none changed
    const char* text;
    bool drop_line_15;
    void (*check)(const EMOutputDefinitions&);
  };
  const Case cases[] = {
      {"14 lines keep the square cells", 0, "", true,
       [](const EMOutputDefinitions& d) { EXPECT_TRUE(d.SquareCells); }},
      {"depth alone on line 4", 4, "200", false,
       [](const EMOutputDefinitions& d) {
         EXPECT_FLOAT_EQ(d.MaxDepth, 200);
         EXPECT_EQ(d.MaxBasementThickness, 0);
         EXPECT_EQ(d.MaxError, 0);
       }},
      {"conductivity without mS", 14, " 1 ", false,
       [](const EMOutputDefinitions& d) {
         EXPECT_TRUE(d.Conductivity[0]);
         EXPECT_FALSE(d.Conductivity[1]);
       }},
      {"a greyed box is off", 8, " 2 ", false,
       [](const EMOutputDefinitions& d) { EXPECT_FALSE(d.MinCurvatureGrids); }},
      {"-1 on line 5 is fixed below DTM", 5, " -1 ", false,
       [](const EMOutputDefinitions& d) { EXPECT_FALSE(d.DrapedFromDTM); }},
      {"uniform samples on", 7, " 1 ", false,
       [](const EMOutputDefinitions& d) { EXPECT_EQ(d.UniformSamples, 1); }},
      {"uniform samples off", 7, " 0 ", false,
       [](const EMOutputDefinitions& d) { EXPECT_EQ(d.UniformSamples, 0); }},
      {"text on a flag line reads as off", 12, "yes", false,
       [](const EMOutputDefinitions& d) { EXPECT_FALSE(d.ResistivityGrids); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    defs() = EMOutputDefinitions{};
    defs().SquareCells = true;
    defs().MinCurvatureGrids = true;
    defs().DrapedFromDTM = true;
    defs().UniformSamples = 1;
    defs().ResistivityGrids = true;
    defs().MaxBasementThickness = 9;
    defs().MaxError = 9;
    defs().Conductivity = {false, true};
    std::vector<std::string> lines = elo_lines();
    if (c.drop_line_15) lines.pop_back();
    if (c.line) lines[static_cast<std::size_t>(c.line - 1)] = c.text;
    ASSERT_EQ(read_lines(lines), 0);
    c.check(defs());
  }
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(EmOutputDefinitionsFile, RefusedFilesChangeNoField) {
  struct Case {
    const char* name;
    int line;  // 1-based line to replace
    const char* text;
    std::size_t keep_lines;  // lines written, 15 for all
  };
  const Case cases[] = {
      {"trailing blank on line 1", 1, "EMLayer Output definitions ", 15},
      {"other capitals on line 1", 1, "EMLayer output definitions", 15},
      {"line 3 not a number", 3, "ten", 15},
      {"z cell 0", 3, "0", 15},
      {"negative z cell", 3, "-5", 15},
      {"maximum depth 0", 4, " 0          0             0 ", 15},
      {"negative maximum depth", 4, "-200", 15},
      {"x cell 0 with minimum-curvature grids", 8, " 1 ", 15},
      {"ends before line 14", 0, "", 13},
      {"empty file", 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    defs() = EMOutputDefinitions{};
    defs().ZCellSize = 3;
    defs().MaxDepth = 4;
    defs().NNGrids = true;
    std::vector<std::string> lines = elo_lines();
    if (std::string(c.name).find("x cell") != std::string::npos) lines[5] = "0";
    if (c.line) lines[static_cast<std::size_t>(c.line - 1)] = c.text;
    lines.resize(c.keep_lines);
    const std::size_t shown = prompt_->texts().size();
    EXPECT_EQ(read_lines(lines), -1);
    ASSERT_EQ(prompt_->texts().size(), shown + 1);
    EXPECT_EQ(prompt_->texts().back(), kFormatMessage);
    EXPECT_EQ(defs().ZCellSize, 3);
    EXPECT_EQ(defs().MaxDepth, 4);
    EXPECT_TRUE(defs().NNGrids);
  }
}

TEST_F(EmOutputDefinitionsFile, ACommaLocaleReadsThePointAllTheSame) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  std::vector<std::string> lines = elo_lines();
  lines[2] = "2.5";
  lines[3] = " 150.5        12.25 ";
  ASSERT_EQ(read_lines(lines), 0);
  EXPECT_FLOAT_EQ(defs().ZCellSize, 2.5f);
  EXPECT_FLOAT_EQ(defs().MaxDepth, 150.5f);
  EXPECT_FLOAT_EQ(defs().MaxBasementThickness, 12.25f);
}

TEST_F(EmOutputDefinitionsFile, XCellZeroIsAcceptedWithoutGrids) {
  std::vector<std::string> lines = elo_lines();
  lines[5] = "0";
  EXPECT_EQ(read_lines(lines), 0);
  EXPECT_EQ(defs().XCellSize, 0);
}

TEST_F(EmOutputDefinitionsFile, AFileThatCannotBeOpenedIsRefused) {
  defs().ZCellSize = 3;
  int32_t status = 99;
  read_emlayer_output_definitions(path("no such.elo"), status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{kFormatMessage});
  EXPECT_EQ(defs().ZCellSize, 3);
}

TEST_F(EmOutputDefinitionsFile, TheBatchFormAsksForGridsWhenEitherKindIsOn) {
  struct Case {
    int line;
    bool expected;
  };
  for (const Case c : {Case{8, true}, Case{9, true}, Case{10, false}}) {
    SCOPED_TRACE(c.line);
    defs() = EMOutputDefinitions{};
    std::vector<std::string> lines = elo_lines();
    lines[static_cast<std::size_t>(c.line - 1)] = " 1 ";
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    write_file("batch.elo", text);
    bool grids = !c.expected;
    int32_t status = 99;
    read_emlayer_output_definitions_for_batch(path("batch.elo"), grids, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(grids, c.expected);
    EXPECT_EQ(defs().MakeGrids, c.expected);
  }
}

}  // namespace
}  // namespace orvex::eminv
