// Program-wide state of the electrode-location upkeep: the stations of the survey line
// matched last and the drillholes an export or import works with. Reached through
// location_state(); reset_location_state() starts afresh.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <optional>
#include <vector>

namespace orvex::dbmaint {

// One station of a line as [Stations Table] holds it; -1e32 marks an unset value.
struct LineStation {
  double Station = 0;
  double LocalX = 0;
  double LocalY = 0;
  double MapX = 0;
  double MapY = 0;
  double Elevation = 0;
};

// The values along a segment, in the order LocalX, LocalY, MapX, MapY, Elevation.
enum LineValue { kLocalX, kLocalY, kMapX, kMapY, kElevation, kLineValueCount };

// Between station k and k + 1: the step and each value's change per unit station
// (-1e32 when the value is unset at either end).
struct LineSegment {
  double step = 0;
  std::array<double, kLineValueCount> slopes{};
};

// The stations of the line loaded last, ascending and more than 0.5 apart, with the
// segments between neighbours (segments[k] joins stations[k] and stations[k + 1]).
struct LineStationList {
  std::vector<LineStation> stations;
  std::vector<LineSegment> segments;
  // The smallest spacing between the line's stations, from which its window is set.
  std::optional<double> spacing;
};

// One hole of the drillhole list, from its [Drillhole Collars] row.
struct Drillhole {
  std::string HoleID;
  std::string HoleNumberText;
  int32_t HoleNumber = 0;
  double X = 0;
  double Y = 0;
  float RL = 0;
  float EOH = 0;
  float Azimuth = 0;
  float SinAzimuth = 0;
  float CosAzimuth = 0;
  float Dip = 0;
  float SinDip = 0;
  float CosDip = 0;
  int32_t HoleUsed = 0;  // 1 once an export has used the hole; set by the writers
};

// The holes in load order; the writers address them as 1 to Count.
struct DrillholeList {
  int32_t Count = 0;
  int32_t Capacity = 0;          // names the last load's query returned, at least 32
  std::vector<Drillhole> holes;  // entries 0 to Count - 1 hold holes 1 to Count
  // Holes (1 to Count) in the order an export first used them; set by the writers.
  std::vector<int32_t> UsedHoles;
  int32_t UsedHoleCount = 0;
  int16_t HolesInUse = 0;  // -1 while a drillhole geometry is in force for an export
  float HighestCollarRL = 0;
  double MaxHoleSeparation = 0;

  // Hole `index`, 1 to Count.
  Drillhole& hole(int32_t index) { return holes.at(static_cast<std::size_t>(index - 1)); }
};

struct LocationState {
  LineStationList line_stations;
  DrillholeList drillholes;
  // 1 when the export being written asks for a cross-hole (drillhole) set-up, else 0;
  // the output command and the R2 writer set it.
  int32_t crosshole_inversion_option = 0;
  // [Stations Table] rows an import wrote or updated since the dialog that ran it
  // opened; the main window reads it afterwards to refresh the plot points.
  int32_t stored_location_count = 0;
};

LocationState& location_state();
void reset_location_state();

}  // namespace orvex::dbmaint
