// One coordinate system of a MapInfo projection file: a line of the form
//   "Name", projection, datum[, datum values], units, parameters...[ Bounds (...)]
// parsed into a record, and which parameters each projection number takes.
#pragma once

#include "qelgrid/projections/mapinfo/mapinfo_lists.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qelgrid::projections {

struct MapInfoParameter {
  bool present = false;
  double value = 0;
};

// The nine parameters in the order a definition line gives them.
enum class MapInfoParameterId {
  longitude_origin,
  latitude_origin,
  standard_parallel_1,
  standard_parallel_2,
  azimuth,
  scale_factor,
  false_easting,
  false_northing,
  range,
};
inline constexpr std::size_t kMapInfoParameterCount = 9;

// Datum numbers that give the datum by its values rather than by a row of the datum
// list: an ellipsoid and three shifts, or those and five values more.
inline constexpr int32_t kMapInfoShiftDatum = 999;
inline constexpr int32_t kMapInfoParameterDatum = 9999;

struct ProjectionDefinitionRecord {
  std::string name;             // the quoted name
  std::string definition;       // the whole line, trimmed, bounds included
  int32_t projection_type = 0;  // 0..34, without the 2000 or 3000 added for more values
  int32_t datum_number = 0;
  bool units_present = true;
  int32_t units_number = 7;  // metres
  std::array<MapInfoParameter, kMapInfoParameterCount> parameters{};
  bool four_values_present = false;
  std::array<double, 4> four_values{};
  bool six_values_present = false;
  std::array<double, 6> six_values{};
  // A datum of values (999: ellipsoid and shifts; 9999: all of them).
  int32_t ellipsoid_number = 0;
  double shift_x = 0, shift_y = 0, shift_z = 0;
  double rotation_x = 0, rotation_y = 0, rotation_z = 0, scale = 0, prime_meridian = 0;

  MapInfoParameter& parameter(MapInfoParameterId id) {
    return parameters[static_cast<std::size_t>(id)];
  }
  const MapInfoParameter& parameter(MapInfoParameterId id) const {
    return parameters[static_cast<std::size_t>(id)];
  }
};

// What a projection takes after its datum: whether the units field is there, and the
// parameters in their order. The one table the parser and the projection dialog share.
struct MapInfoProjectionParameters {
  bool units = true;
  std::vector<MapInfoParameterId> parameters;
};
MapInfoProjectionParameters mapinfo_projection_parameters(int32_t projection_type);

// The text of each parameter's check ("The Longitude Origin is invalid : ").
std::string_view mapinfo_parameter_message(MapInfoParameterId id);

// Parses a definition line into the record, which keeps the values a line does not set
// (the further values and the values of a datum of values). A line that cannot be one
// is refused: false, with a message (its check, a line feed and the line up to any
// bounds) for a field that is not a number; without one for a number out of range.
// The lists give the datum numbers known and the projection types.
bool parse_mapinfo_projection_line(std::string_view line, const MapInfoLists& lists,
                                   ProjectionDefinitionRecord& record);

}  // namespace qelgrid::projections
