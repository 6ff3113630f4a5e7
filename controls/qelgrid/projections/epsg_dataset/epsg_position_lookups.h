// Positions of records in the EPSG definition tables, found by code: what the dataset
// import uses to tie ellipsoids, datums, units, extents and usages to each other.
#pragma once

#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"

#include <cstdint>
#include <string_view>

namespace qelgrid::projections {

// The table name the EPSG dataset gives the usages of coordinate reference systems.
inline constexpr std::string_view kCrsUsageTableName = "epsg_coordinatereferencesystem";

// Each gives the position (1 to the table's count) of the first record whose code equals
// the one asked for; 0 when none does, the table is empty or was never sized.
int32_t find_length_unit_by_code(const EpsgDefinitionTables& tables, int32_t code);
int32_t find_angle_unit_by_code(const EpsgDefinitionTables& tables, int32_t code);
int32_t find_ellipsoid_by_code(const EpsgDefinitionTables& tables, int32_t code);
int32_t find_prime_meridian_by_code(const EpsgDefinitionTables& tables, int32_t code);
int32_t find_datum_by_code(const EpsgDefinitionTables& tables, int32_t code);
int32_t find_extent_by_code(const EpsgDefinitionTables& tables, int32_t code);

// The first usage of the projected system itself: its object code is the system's EPSG
// code and its table is the coordinate reference systems' (compared without case). A
// datum or an operation whose code happens to equal the system's does not count, as its
// area of use is not the system's. 0 when there is none.
int32_t find_usage_by_object_code(const EpsgDefinitionTables& tables, const EpsgProjectedCrs& crs);

}  // namespace qelgrid::projections
