// Converting the EPSG dataset's values to the units the definition tables keep: lengths
// in metres, angles in degrees, Helmert rotations in arc-seconds with the
// coordinate-frame sign, scale differences in parts per million. Each value is converted
// by its own unit; a unit that is not known gives no value, so that the caller can mark
// what it belongs to as unusable instead of keeping a wrong number.
#pragma once

#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"

#include <cstdint>
#include <optional>

namespace qelgrid::projections {

inline constexpr int32_t kEpsgMetre = 9001;
inline constexpr int32_t kEpsgDegree = 9102;
inline constexpr int32_t kEpsgArcSecond = 9104;
// Sexagesimal degrees packed as ±DDD.MMSSsss.
inline constexpr int32_t kEpsgSexagesimalDms = 9110;

// Degrees of a packed ±DDD.MMSSsss value (46.3 is 46°30' = 46.5).
double sexagesimal_dms_degrees(double packed);

// The value in metres, by the length-unit table; none when the unit is not there or has
// no usable factor.
std::optional<double> metres_of(const EpsgDefinitionTables& tables, double value, int32_t uom_code);
// The value in degrees, by the angle-unit table (9110 decoded as packed DMS).
std::optional<double> degrees_of(const EpsgDefinitionTables& tables, double value,
                                 int32_t uom_code);
// The value in arc-seconds, by the angle-unit table.
std::optional<double> arc_seconds_of(const EpsgDefinitionTables& tables, double value,
                                     int32_t uom_code);
// The value in parts per million, for the dataset's scale units (unity, coefficient,
// ppm, ppb).
std::optional<double> ppm_of(double value, int32_t uom_code);

// Methods whose rotations follow the position-vector convention, the opposite sign of
// the coordinate-frame rotations the tables keep.
bool is_position_vector_method(int32_t method_code);

}  // namespace qelgrid::projections
