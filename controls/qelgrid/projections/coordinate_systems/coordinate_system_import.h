// Coordinate-system records built from the EPSG definitions, compared by what they
// define, found in the grid viewer's list and merged into it.
#pragma once

#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"
#include "qelmath_calls/coordinate_system.h"

#include <cstdint>
#include <string>

namespace qelgrid::projections {

// A record with every number 0 and every text empty, where a built record starts.
kestrine::coordinates::CoordinateSystemRecord empty_coordinate_system_record();

// The record of an EPSG projected system with its checks and constants; status 0 when
// it was built and checked, -1 otherwise (a record is returned either way). Systems the
// record cannot describe give -1 without a message: an unknown ellipsoid or method, the
// west-orientated Lambert and south-orientated transverse Mercator methods, a datum on a
// prime meridian other than Greenwich, a conic without both standard parallels and
// Albers on the sphere. Conic parameters out of range show their message.
kestrine::coordinates::CoordinateSystemRecord coordinate_system_from_epsg(
    const EpsgDefinitionTables& tables, const EpsgProjectedCrs& crs, int32_t& status);
kestrine::coordinates::CoordinateSystemRecord coordinate_system_from_epsg(
    const EpsgProjectedCrs& crs, int32_t& status);

// Same false origin, ellipsoid, projection, scale (non-conic), standard parallels
// (conic), latitude of origin and effective central meridian, within 0.00001.
bool coordinate_systems_equal(const kestrine::coordinates::CoordinateSystemRecord& a,
                              const kestrine::coordinates::CoordinateSystemRecord& b);

// The first position of the list holding an equal system, -1 when none does.
int32_t find_coordinate_system(const kestrine::coordinates::CoordinateSystemRecord& record);

// Merges the record into the list by name (any case) and by content, appending lines
// separated by CR to the report; a kept record is checked and stored. added_count grows
// by one for an appended record. status 0 when the record was kept and passed.
void import_coordinate_system(int32_t& added_count,
                              const kestrine::coordinates::CoordinateSystemRecord& record,
                              std::string& report, int32_t& status);

}  // namespace qelgrid::projections
