// The 2-D exports' line sections reach the EM inversion's section grid record and its
// writer through the program's hooks.
#include "../support/util_test_support.h"

#include "export/twod/section_geometry.h"
#include "program/program_hooks.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvex {
namespace {

class ProgramSectionGridHooks : public util::testing::UtilTest {};

std::vector<std::string> section_values(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> values;
  for (std::string v; in >> v;) values.push_back(v);
  return values;
}

TEST_F(ProgramSectionGridHooks, TheStationFilesSectionIsWrittenAsTheSectionGridFile) {
  install_program_hooks();
  output::LineSectionGeometry line;
  line.start_station = 0;
  line.end_station = 50;
  line.origin_x = 1000;
  line.origin_y = 2000;
  line.azimuth = 0;
  line.reference_elevation = 103.25f;
  line.bottom = 51.25f;
  line.top = 103.25f;
  line.station_file = "Line_100N.stn";
  output::set_line_section(line);
  output::write_section_grid(path("Line_100N_res.sct"), "Inverted resistivity for 100N",
                             "100N_ubc\\100Nrs_inv.grd");

  const std::vector<std::string> lines =
      kestrine::testing::crlf_lines(kestrine::testing::file_bytes(path("Line_100N_res.sct")));
  ASSERT_EQ(lines.size(), 10u);
  // The numbered lines in the writer's print zones.
  using Values = std::vector<std::string>;
  EXPECT_EQ(section_values(lines[1]), (Values{"1", "1", "-99999", "-99999", "-99999", "-99999", "0",
                                              "0", "1", "2", "16777088"}));
  EXPECT_EQ(lines[2], "Inverted resistivity for 100N");
  EXPECT_EQ(lines[3], "100N_ubc\\100Nrs_inv.grd");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], " | ");
  EXPECT_EQ(section_values(lines[7]),
            (Values{"0", "50", "1000", "2000", "0", "103.25", "51.25", "103.25", "0", "1", "90"}));
  EXPECT_EQ(lines[8], "Line_100N.stn");
  EXPECT_EQ(section_values(lines[9]), (Values{"2", "1", "2", "3", "4", "1", "0", "0", "0", "0"}));
}

}  // namespace
}  // namespace orvex
