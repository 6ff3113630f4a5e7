// How the import ties projected systems to datums: the datum reached through the chain
// of base systems, whether a system's parameters suffice, and the index of systems by
// datum that the EPSG codes dialog offers as groups.
#pragma once

#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace qelgrid::projections {

// A row of the dataset's coordinate reference systems as the chain walk needs it; a
// Null code is negative.
struct CrsDatumLink {
  int32_t datum_code = -99999;
  int32_t base_crs_code = -99999;
};
using CrsLookup = std::function<std::optional<CrsDatumLink>(int32_t crs_code)>;

struct ResolvedDatum {
  int32_t datum_code = -99999;  // negative when no datum was found
  int32_t base_crs_code = 0;    // the last base followed; 0 when the chain broke
};

// Starts from the system's own datum and base; while the datum is Null, follows the base
// systems. A datum 6326 taken from a base system is stored as 1152.
ResolvedDatum resolve_datum(int32_t own_datum_code, int32_t base_crs_code, const CrsLookup& find);

// True when the method is not 9801, the length unit was found, and exactly the five
// natural-origin or the six false-origin parameters were read.
bool parameters_complete(int32_t method_code, int32_t length_unit_position,
                         int32_t natural_origin_rows, int32_t false_origin_rows);

// Sets each datum's index_row and crs_count and fills datum_crs_index, its row count
// and crs_by_datum from the systems' datum positions: groups follow the datum order,
// systems within a group follow their own order. A system without a datum (or one
// outside the datum table) fills no slot.
void build_datum_index(EpsgDefinitionTables& tables);

}  // namespace qelgrid::projections
