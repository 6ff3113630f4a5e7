// The section grid file (".sct"): ten lines that let a section-display
// program place a vertical section grid in space. The EM results output and the 2-D
// inversion exports fill the program-wide record and write it.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::eminv {

// -99999 marks an unset limit.
inline constexpr float section_unset_limit = -99999.0f;

struct SectionGridSpecification {
  int32_t Code1 = 0;
  int32_t Code2 = 0;
  int32_t Code3 = 0;
  std::string Title;
  std::string GridFile;
  std::string Text1;
  std::string Text2;
  std::string Text3;
  std::string Text4;
  float Value1 = 0;
  float Value2 = 0;
  int32_t Code4 = 0;
  float Limit1 = 0;
  float Limit2 = 0;
  float Limit3 = 0;
  float Limit4 = 0;
  int32_t Code5 = 0;
  int32_t Code6 = 0;
  int32_t Code7 = 0;
  float StartStation = 0;
  float EndStation = 0;
  float BottomElevation = 0;
  float TopElevation = 0;
  // Bearing of the line, degrees clockwise from north.
  float Azimuth = 0;
  float Inclination = 0;
  double OriginEast = 0;
  double OriginNorth = 0;
  float ReferenceElevation = 0;
  std::string StationFile;
  int32_t Code8 = 0;
  int32_t StationColumn = 0;
  int32_t EastColumn = 0;
  int32_t NorthColumn = 0;
  int32_t ElevationColumn = 0;
  int32_t Code9 = 0;
  int32_t Code10 = 0;
  float Value3 = 0;
  int32_t Code11 = 0;
  std::string Text5;
  // Packed colour, red in the low byte.
  int32_t Colour = 0;
};

// Every writer calls this first: the standard values, and 0 or empty for every field
// the caller sets (Azimuth included), so nothing of an earlier writer's section leaks
// into the next file.
void preset_section_grid_specification(SectionGridSpecification& spec);

// The ten lines, each ended by CR LF; `date` (a day count) gives the month and year of
// line 1.
std::string section_grid_specification_text(const SectionGridSpecification& spec, double date);

// Writes the program-wide record to the path, replacing the file; the record is left
// unchanged. Throws std::runtime_error naming the path when it cannot be written; a
// failed write leaves no partial file behind.
void write_section_grid_specification(const std::string& path);

}  // namespace orvex::eminv
