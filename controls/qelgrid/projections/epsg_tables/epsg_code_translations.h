// Translations of EPSG codes into the system's projection and ellipsoid codes and into
// MapInfo's projection and datum numbers, and two small text helpers of the projection
// and datum stores.
#pragma once

#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qelgrid::projections {

// Index in the projection panel's list ("Local Grid" 0 ... "EPSG: 3857" 6) for an EPSG
// conversion method; -1 when there is none.
int32_t projection_index_for_method(int32_t method_code);
// MapInfo projection type for an EPSG conversion method; 0 when there is none.
int32_t mapinfo_projection_type(int32_t method_code);
// MapInfo datum number for an EPSG datum code; 0 when there is none.
int32_t mapinfo_datum_number(int32_t datum_code);
// The system's ellipsoid code for the ellipsoid of the datum at that position; -1 when
// the position is not above 0 or outside the table, the datum has no ellipsoid code, or
// the ellipsoid is not one the system knows.
int32_t ellipsoid_code_for_datum(const EpsgDefinitionTables& tables, int32_t datum_position);
int32_t ellipsoid_code_for_datum(int32_t datum_position);

// The trimmed text before the first separator (empty when it comes first) and, in rest,
// the trimmed text after it; without a separator, the trimmed text and an empty rest.
std::string split_at_separator(std::string_view separator, std::string_view text,
                               std::string& rest);
// The text becomes its trimmed part before its first NUL.
void cut_at_null_trimmed(std::string& text);

}  // namespace qelgrid::projections
