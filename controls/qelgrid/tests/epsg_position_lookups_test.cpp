// Finding records of the EPSG tables by code, and the usage that gives a projected
// system its area of use.
#include "epsg_tables_builder.h"

#include "qelgrid/projections/epsg_dataset/epsg_position_lookups.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace qelgrid::projections;
using namespace qelgrid::testing;

// Tables whose every coded table holds, at positions 1 to 4, the codes 10, 20, 20, 30.
EpsgDefinitionTables tables_with_repeated_codes() {
  EpsgDefinitionTables t = empty_epsg_tables();
  for (int32_t code : {10, 20, 20, 30}) {
    add_epsg_record(t.length_units, EpsgLengthUnit{code, -1, "unit", "", "", 1, 1, 1});
    add_epsg_record(t.ellipsoids, EpsgEllipsoid{code, "ellipsoid", 6378137, 6356752, 298, 9001, 1});
    add_epsg_record(t.prime_meridians, EpsgPrimeMeridian{code, "meridian", 0});
    add_epsg_record(t.datums, epsg_datum(code, "datum"));
    add_epsg_record(t.extents, EpsgExtent{code, "extent", "", -90, 90, -180, 180, "", 0});
  }
  return t;
}

using PositionLookup = std::function<int32_t(const EpsgDefinitionTables&, int32_t)>;

struct PositionLookupCase {
  const char* table;
  PositionLookup find;
};

const PositionLookupCase kPositionLookups[] = {
    {"length units", find_length_unit_by_code},
    {"ellipsoids", find_ellipsoid_by_code},
    {"prime meridians", find_prime_meridian_by_code},
    {"datums", find_datum_by_code},
    {"extents", find_extent_by_code},
};

TEST(EpsgPositionLookups, FirstMatchingPositionOrZero) {
  const EpsgDefinitionTables t = tables_with_repeated_codes();
  const EpsgDefinitionTables empty = empty_epsg_tables();
  const EpsgDefinitionTables never_sized;  // no slot 0 at all
  struct LookupCodeCase {
    int32_t code;
    int32_t position;
  };
  // A repeated code gives the lower position; slot 0 (code 0) is never a match.
  const LookupCodeCase cases[] = {{10, 1}, {20, 2}, {30, 4}, {40, 0}, {0, 0}, {-99999, 0}};
  for (const PositionLookupCase& l : kPositionLookups) {
    for (const LookupCodeCase& c : cases)
      EXPECT_EQ(l.find(t, c.code), c.position) << l.table << " " << c.code;
    EXPECT_EQ(l.find(empty, 0), 0) << l.table;
    EXPECT_EQ(l.find(never_sized, 10), 0) << l.table;
  }
}

TEST(EpsgPositionLookups, CountBeyondTheRecordsReadFindsOnlyTheRecords) {
  // A failed read can leave a count read and its records partly read.
  EpsgDefinitionTables t = tables_with_repeated_codes();
  for (const PositionLookupCase& l : kPositionLookups) {
    EXPECT_EQ(l.find(t, 30), 4) << l.table;
  }
  t.length_units.count = t.ellipsoids.count = t.prime_meridians.count = t.datums.count =
      t.extents.count = 9;
  t.length_units.records.resize(3);
  t.ellipsoids.records.resize(3);
  t.prime_meridians.records.resize(3);
  t.datums.records.resize(3);
  t.extents.records.resize(3);
  for (const PositionLookupCase& l : kPositionLookups) {
    EXPECT_EQ(l.find(t, 20), 2) << l.table;
    EXPECT_EQ(l.find(t, 30), 0) << l.table;
  }
}

TEST(EpsgPositionLookups, UsageOfTheProjectedSystemOnly) {
  // Code 28355 is both a projected system and, here, an object of another table (as 197
  // EPSG datums share their code with a projected system).
  struct UsageLookupCase {
    const char* what;
    std::vector<EpsgUsage> usages;
    int32_t position;
  };
  const UsageLookupCase cases[] = {
      {"the system's own usage", {{5001, "epsg_coordinatereferencesystem", 28355, 1262, 1}}, 1},
      {"a datum's usage with the same code is passed over",
       {{5001, "epsg_datum", 28355, 2000, 1},
        {5002, "epsg_coordinatereferencesystem", 28355, 1262, 1}},
       2},
      {"a datum's usage alone does not match", {{5001, "epsg_datum", 28355, 2000, 1}}, 0},
      {"the table name is compared without case",
       {{5001, "epsg_coordinateoperation", 28355, 2000, 1},
        {5002, "EPSG_CoordinateReferenceSystem", 28355, 1262, 1}},
       2},
      {"the first of two usages",
       {{5001, "epsg_coordinatereferencesystem", 4283, 1262, 1},
        {5002, "epsg_coordinatereferencesystem", 28355, 1262, 1},
        {5003, "epsg_coordinatereferencesystem", 28355, 1263, 1}},
       2},
      {"another system's usage", {{5001, "epsg_coordinatereferencesystem", 28356, 1262, 1}}, 0},
      {"no usages", {}, 0},
  };
  const EpsgProjectedCrs crs = epsg_system(28355, 1, 6283);
  for (const UsageLookupCase& c : cases) {
    EpsgDefinitionTables t = empty_epsg_tables();
    for (const EpsgUsage& u : c.usages) add_epsg_record(t.usages, u);
    EXPECT_EQ(find_usage_by_object_code(t, crs), c.position) << c.what;
  }
  EXPECT_EQ(find_usage_by_object_code(EpsgDefinitionTables{}, crs), 0);
}

TEST(EpsgPositionLookups, SampleTablesTieTheirSystemToItsUsage) {
  const EpsgDefinitionTables t = sample_epsg_tables();
  EXPECT_EQ(find_usage_by_object_code(t, t.projected_crss.records[1]), 1);
  EXPECT_EQ(find_usage_by_object_code(t, t.projected_crss.records[2]), 0);
  EXPECT_EQ(find_datum_by_code(t, 1152), 3);
  EXPECT_EQ(find_length_unit_by_code(t, 9002), 2);
}

}  // namespace
