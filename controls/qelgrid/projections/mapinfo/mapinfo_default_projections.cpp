#include "qelgrid/projections/mapinfo/mapinfo_default_projections.h"

#include <array>
#include <string_view>

namespace qelgrid::projections {

namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A transverse Mercator zone on a datum: origin at the zone's central meridian.
std::string zone_line(const std::string& name, int32_t datum, int32_t zone, bool south) {
  return quoted(name) + ", 8, " + std::to_string(datum) + ", 7, " + std::to_string(6 * zone - 183) +
         ", 0, 0.9996, 500000, " + (south ? "10000000" : "0");
}

}  // namespace

std::string default_mapinfo_projection_line(int32_t j) {
  struct NonEarth {
    std::string_view name;
    int32_t units;
  };
  static constexpr std::array<NonEarth, 8> non_earth = {{{"Non-Earth (inches)", 2},
                                                         {"Non-Earth (feet)", 3},
                                                         {"Non-Earth (yards)", 4},
                                                         {"Non-Earth (miles)", 0},
                                                         {"Non-Earth (millimeters)", 5},
                                                         {"Non-Earth (centimeters)", 6},
                                                         {"Non-Earth (meters)", 7},
                                                         {"Non-Earth (kilometers)", 1}}};
  if (j == 1) return quoted("--- Non-Earth ---");
  if (j >= 2 && j <= 9) {
    const NonEarth& line = non_earth[static_cast<std::size_t>(j - 2)];
    return quoted(line.name) + ", 0, " + std::to_string(line.units);
  }
  if (j == 10) return quoted("--- Australian Map Grid (AGD 66) ---");
  if (j >= 11 && j <= 22) {
    const int32_t zone = j + 36;
    return zone_line("AMG Zone " + std::to_string(zone) + " (AGD 66)", 12, zone, true);
  }
  if (j == 23) return quoted("--- Australian Map Grid (AGD 84) ---");
  if (j >= 24 && j <= 35) {
    const int32_t zone = j + 23;
    return zone_line("AMG Zone " + std::to_string(zone) + " (AGD 84)", 13, zone, true);
  }
  if (j == 36) return quoted("--- Universal Transverse Mercator (WGS 84) ---");
  if (j >= 37 && j <= 96) {
    const int32_t zone = j - 36;
    return zone_line("UTM Zone " + std::to_string(zone) + ", Southern Hemisphere (WGS 84)", 104,
                     zone, true);
  }
  if (j >= 97 && j <= kDefaultMapInfoLineCount) {
    const int32_t zone = j - 96;
    return zone_line("UTM Zone " + std::to_string(zone) + ", Northern Hemisphere (WGS 84)", 104,
                     zone, false);
  }
  return {};
}

}  // namespace qelgrid::projections
