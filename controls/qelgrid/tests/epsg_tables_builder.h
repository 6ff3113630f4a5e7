// Builds EPSG definition tables for the tests, as the dataset import would fill them:
// empty slot-0 records and records at slots 1 to N with every field set to a value of
// its own, so that a field written or read in the wrong place shows.
#pragma once

#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"

#include <cstdint>
#include <string>

namespace qelgrid::testing {

using namespace qelgrid::projections;

// Tables whose every count is 0, holding only the slot-0 records and one index row.
inline EpsgDefinitionTables empty_epsg_tables() {
  EpsgDefinitionTables t;
  t.length_units.records.resize(1);
  t.angle_units.records.resize(1);
  t.ellipsoids.records.resize(1);
  t.prime_meridians.records.resize(1);
  t.datums.records.resize(1);
  t.transformations.records.resize(1);
  t.extents.records.resize(1);
  t.usages.records.resize(1);
  t.projected_crss.records.resize(1);
  t.datum_crs_index.resize(1);
  t.crs_by_datum.resize(1);
  return t;
}

template <typename Record>
void add_epsg_record(EpsgTable<Record>& table, Record r) {
  table.records.push_back(std::move(r));
  table.count = static_cast<int32_t>(table.records.size()) - 1;
}

inline EpsgDatum epsg_datum(int32_t code, std::string name, int32_t ellipsoid_code = 7030) {
  EpsgDatum d;
  d.datum_code = code;
  d.datum_name = std::move(name);
  d.origin_description = "origin of " + d.datum_name;
  d.ellipsoid_code = ellipsoid_code;
  d.ellipsoid = 1;
  d.prime_meridian_code = 8901;
  d.prime_meridian = 1;
  return d;
}

inline EpsgProjectedCrs epsg_system(int32_t code, int32_t datum_position, int32_t datum_code) {
  EpsgProjectedCrs s;
  s.coord_ref_sys_code = code;
  s.coord_ref_sys_name = "System " + std::to_string(code);
  s.coord_ref_sys_kind = "projected";
  s.datum_code = datum_code;
  s.datum = datum_position;
  s.base_crs_code = 4326;
  s.projection_conv_code = 16000 + code % 100;
  s.coord_op_method_code = 9807;
  s.coord_op_method_name = "Transverse Mercator";
  s.extent_code = 1262;
  s.usage = 1;
  s.extent = 1;
  s.supported = -1;
  s.param_unit_code = 9001;
  s.length_unit = 1;
  s.scale_factor = 0.9996;
  s.false_easting = 500000;
  s.false_northing = 10000000;
  s.standard_parallel_1 = -99999;
  s.standard_parallel_2 = -99999;
  s.latitude_of_origin = 0;
  s.longitude_of_origin = 3.0 + code % 60;
  s.azimuth = 1.25;
  s.zone_width = 6;
  return s;
}

// A small set with one record in each table, two datums (one unused) and three
// projected systems, its index built as the import builds it.
EpsgDefinitionTables sample_epsg_tables();

}  // namespace qelgrid::testing
