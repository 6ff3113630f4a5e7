#include "qelgrid/projections/epsg_dataset/epsg_position_lookups.h"

#include "base/text.h"

#include <algorithm>
#include <cstddef>

namespace qelgrid::projections {

namespace {

// Scans positions 1 to the count, never past the records there are: a table whose count
// was read but whose records were not (a failed read) finds nothing beyond them.
template <typename Record, typename Matches>
int32_t first_position(const EpsgTable<Record>& table, Matches matches) {
  const size_t last = std::min<size_t>(table.count > 0 ? static_cast<size_t>(table.count) : 0,
                                       table.records.empty() ? 0 : table.records.size() - 1);
  for (size_t p = 1; p <= last; ++p)
    if (matches(table.records[p])) return static_cast<int32_t>(p);
  return 0;
}

}  // namespace

int32_t find_length_unit_by_code(const EpsgDefinitionTables& tables, int32_t code) {
  return first_position(tables.length_units,
                        [code](const EpsgLengthUnit& r) { return r.uom_code == code; });
}

int32_t find_angle_unit_by_code(const EpsgDefinitionTables& tables, int32_t code) {
  return first_position(tables.angle_units,
                        [code](const EpsgAngleUnit& r) { return r.uom_code == code; });
}

int32_t find_ellipsoid_by_code(const EpsgDefinitionTables& tables, int32_t code) {
  return first_position(tables.ellipsoids,
                        [code](const EpsgEllipsoid& r) { return r.ellipsoid_code == code; });
}

int32_t find_prime_meridian_by_code(const EpsgDefinitionTables& tables, int32_t code) {
  return first_position(tables.prime_meridians, [code](const EpsgPrimeMeridian& r) {
    return r.prime_meridian_code == code;
  });
}

int32_t find_datum_by_code(const EpsgDefinitionTables& tables, int32_t code) {
  return first_position(tables.datums, [code](const EpsgDatum& r) { return r.datum_code == code; });
}

int32_t find_extent_by_code(const EpsgDefinitionTables& tables, int32_t code) {
  return first_position(tables.extents,
                        [code](const EpsgExtent& r) { return r.extent_code == code; });
}

int32_t find_usage_by_object_code(const EpsgDefinitionTables& tables, const EpsgProjectedCrs& crs) {
  const int32_t code = crs.coord_ref_sys_code;
  return first_position(tables.usages, [code](const EpsgUsage& r) {
    return r.object_code == code &&
           kestrine::base::equal_ignoring_ascii_case(r.object_table_name, kCrsUsageTableName);
  });
}

}  // namespace qelgrid::projections
