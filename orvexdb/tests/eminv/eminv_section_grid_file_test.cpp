// The section grid file: its ten lines, number forms and the preset that
// every writer calls first.
#include "../support/util_test_support.h"
#include "eminv_print_zone_test_support.h"

#include "eminv/em_inversion_state.h"
#include "eminv/sections/section_grid_file.h"
#include "util/dates/day_count.h"

#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::eminv {
namespace {

using testing::zoned;

// The item that starts at the 1-based column.
std::string item_at(const std::string& line, std::size_t column) {
  const std::string rest = line.substr(column - 1);
  const std::size_t first = rest.find_first_not_of(' ');
  const std::size_t end = rest.find(' ', first == std::string::npos ? 0 : first);
  return rest.substr(0, end == std::string::npos ? rest.size() : end + 1);
}

const double kMarch2024 = util::date_value(util::day_number(2024, 3, 15), 0.5);

class SectionGridFile : public util::testing::UtilTest {
 protected:
  // The EM results output's fields after the preset.
  static SectionGridSpecification em_section() {
    SectionGridSpecification s;
    preset_section_grid_specification(s);
    s.Title = "L100 resistivity";
    s.GridFile = "L100_res.grd";
    s.StartStation = 100;
    s.EndStation = 900;
    s.OriginEast = 500000;
    s.OriginNorth = 7000000;
    s.BottomElevation = -250;
    s.TopElevation = 320;
    s.ReferenceElevation = 320;
    s.StationFile = "L100_profile.dat";
    s.StationColumn = 2;
    s.EastColumn = 3;
    s.NorthColumn = 4;
    s.ElevationColumn = 5;
    return s;
  }
};

TEST_F(SectionGridFile, TenLinesOfTheEmOutput) {
  const auto lines = testing::crlf_lines(section_grid_specification_text(em_section(), kMarch2024));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "[Section Grid Specifications] Version 5.3 March, 2024");
  EXPECT_EQ(lines[1], zoned({" 1 ", " 1 ", "-99999 ", "-99999 ", "-99999 ", "-99999 ", " 0 ", " 0 ",
                             " 1 ", " 2 ", " 16777088 ", ""}));
  EXPECT_EQ(lines[1].size(), 11u * 14u) << "the empty twelfth item's blanks end the line";
  EXPECT_EQ(lines[2], "L100 resistivity");
  EXPECT_EQ(lines[3], "L100_res.grd");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], " | ");
  EXPECT_EQ(lines[7], zoned({" 100 ", " 900 ", " 500000 ", " 7000000 ", " 0 ", " 320 ", "-250 ",
                             " 320 ", " 0 ", " 1 ", " 90 "}));
  EXPECT_EQ(lines[8], "L100_profile.dat");
  EXPECT_EQ(lines[9],
            zoned({" 2 ", " 2 ", " 3 ", " 4 ", " 5 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 "}));
}

TEST_F(SectionGridFile, ItemOrderAndNumberForms) {
  struct Case {
    const char* name;
    void (*set)(SectionGridSpecification&);
    std::size_t line;  // 1-based
    std::string expected;
  };
  const Case cases[] = {
      {"limits in the order 3, 4, 1, 2",
       [](SectionGridSpecification& s) { s.Limit1 = 1, s.Limit2 = 2, s.Limit3 = 3, s.Limit4 = 4; },
       2,
       zoned({" 1 ", " 1 ", " 3 ", " 4 ", " 1 ", " 2 ", " 0 ", " 0 ", " 1 ", " 2 ", " 16777088 ",
              ""})},
      {"Text4 on line 6", [](SectionGridSpecification& s) { s.Text4 = "four", s.Text2 = "two"; }, 6,
       "four"},
      {"Text2 and Text3 joined on line 7",
       [](SectionGridSpecification& s) { s.Text2 = "two", s.Text3 = "three"; }, 7, "two | three"},
      {"a fraction without its leading zero",
       [](SectionGridSpecification& s) { s.StartStation = 0.5f, s.EndStation = -0.25f; }, 8,
       zoned({" .5 ", "-.25 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 1 ", " 90 "})},
      {"a single prints with seven digits",
       [](SectionGridSpecification& s) { s.Azimuth = 123.456789f; }, 8,
       zoned(
           {" 0 ", " 0 ", " 0 ", " 0 ", " 123.4568 ", " 0 ", " 0 ", " 0 ", " 0 ", " 1 ", " 90 "})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionGridSpecification s;
    preset_section_grid_specification(s);
    c.set(s);
    const auto lines = testing::crlf_lines(section_grid_specification_text(s, kMarch2024));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[c.line - 1], c.expected);
  }
}

TEST_F(SectionGridFile, LongEastingMovesNorthingToTheZoneAfterIt) {
  SectionGridSpecification s;
  preset_section_grid_specification(s);
  s.OriginEast = 6543210.123456789;
  s.OriginNorth = 7;
  const std::string line = testing::crlf_lines(section_grid_specification_text(s, kMarch2024))[7];
  EXPECT_EQ(item_at(line, 29), " 6543210.12345679 ");
  EXPECT_EQ(line.substr(46, 10), std::string(10, ' '));
  EXPECT_EQ(item_at(line, 57), " 7 ");
}

TEST_F(SectionGridFile, MonthNamesAreEnglish) {
  struct Case {
    int month;
    const char* ending;
  };
  for (const Case c :
       {Case{1, "January, 2025"}, Case{9, "September, 2025"}, Case{12, "December, 2025"}}) {
    SectionGridSpecification s;
    preset_section_grid_specification(s);
    const std::string text =
        section_grid_specification_text(s, util::date_value(util::day_number(2025, c.month, 2), 0));
    EXPECT_EQ(testing::crlf_lines(text)[0],
              std::string("[Section Grid Specifications] Version 5.3 ") + c.ending);
  }
}

TEST_F(SectionGridFile, ACommaLocaleChangesNoNumberAndNoMonth) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  SectionGridSpecification s;
  preset_section_grid_specification(s);
  s.StartStation = 12.5f;
  s.OriginEast = 512345.75;
  const auto lines = testing::crlf_lines(section_grid_specification_text(s, kMarch2024));
  EXPECT_EQ(lines[0], "[Section Grid Specifications] Version 5.3 March, 2024");
  EXPECT_EQ(item_at(lines[7], 1), " 12.5 ");
  EXPECT_EQ(item_at(lines[7], 29), " 512345.75 ");
}

TEST_F(SectionGridFile, ThePresetClearsWhatTheLastWriterSet) {
  SectionGridSpecification& s = em_inversion_state().section_grid;
  preset_section_grid_specification(s);
  s.Azimuth = 45;
  s.Title = "Inverted resistivity for L1";
  s.StationColumn = 7;
  write_section_grid_specification(path("first.sct"));
  EXPECT_EQ(item_at(testing::crlf_lines(read_file("first.sct"))[7], 57), " 45 ");

  preset_section_grid_specification(s);
  write_section_grid_specification(path("second.sct"));
  const auto lines = testing::crlf_lines(read_file("second.sct"));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(item_at(lines[7], 57), " 0 ");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(item_at(lines[9], 15), " 0 ");
  EXPECT_EQ(lines[9].substr(0, 3), " 2 ");
}

TEST_F(SectionGridFile, WritingReplacesAFileAndLeavesTheRecord) {
  write_file("old.sct", std::string(5000, 'x'));
  SectionGridSpecification& s = em_inversion_state().section_grid;
  preset_section_grid_specification(s);
  s.Title = "kept";
  write_section_grid_specification(path("old.sct"));
  const std::string text = read_file("old.sct");
  EXPECT_EQ(text.find('x'), std::string::npos);
  EXPECT_EQ(testing::crlf_lines(text).size(), 10u);
  EXPECT_EQ(s.Title, "kept");
  EXPECT_EQ(s.Limit1, section_unset_limit);
}

TEST_F(SectionGridFile, AnUnwritablePathIsAnErrorForTheCaller) {
  preset_section_grid_specification(em_inversion_state().section_grid);
  EXPECT_THROW(write_section_grid_specification(path("no-such-folder/a.sct")), std::runtime_error);
}

}  // namespace
}  // namespace orvex::eminv
