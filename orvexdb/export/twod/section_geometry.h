// The section of a line that a 2-D export describes in the section grid files (".sct"):
// what the station file sets, handed to the program's section grid record, and the
// writing of that record. The record and its writer live with the EM inversion; the
// program installs both slots.
#pragma once

#include <functional>
#include <string>

namespace orvex::output {

// Line 8 and 9 of the section grid file, as the station file sets them; the other lines
// take their fixed values (line 2: 1, 1, -99999 four times, 0, 0, 1, 2, 16777088 and
// ""; lines 5 to 7 empty; line 10: 2, 1, 2, 3, 4, 1, 0, 0.0, 0, 0).
struct LineSectionGeometry {
  float start_station = 0, end_station = 0;
  double origin_x = 0, origin_y = 0;
  float azimuth = 90;  // degrees clockwise from north
  float reference_elevation = 0;
  float bottom = 0;
  float top = 0;
  std::string station_file;  // the ".stn" file's name, empty when none was written
};

struct SectionGridHooks {
  // Puts the line's section into the program's section grid record.
  std::function<void(const LineSectionGeometry& section)> set_line_section;
  // Sets the title and the grid file (lines 3 and 4) of the record.
  std::function<void(const std::string& title, const std::string& grid_file)> name_section_grid;
  // Writes the record to the path, replacing a file there.
  std::function<void(const std::string& path)> write_section_grid;
};

SectionGridHooks& section_grid_hooks();
void reset_section_grid_hooks();

// Through the slots; a build without them installed fails with std::runtime_error.
void set_line_section(const LineSectionGeometry& section);
// The line's section as one grid: its title and grid file named, written to the path.
void write_section_grid(const std::string& path, const std::string& title,
                        const std::string& grid_file);

}  // namespace orvex::output
