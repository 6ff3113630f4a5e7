// The MapInfo "CoordSys" clause of EPSG projected systems: the Earth clause in the
// parameter order of its MapInfo type, the NonEarth clause where MapInfo has no type or
// the clause could not carry the system, and GDAL's MapInfo reader (an independent
// implementation) turning the Earth clauses of published EPSG systems back into the
// systems GDAL itself knows under those codes.
#include "qelgrid/projections/epsg_codes/epsg_mapinfo_coordsys.h"

#include "epsg_tables_builder.h"

#include "support/gdal_test_tools.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace qelgrid::projections;
using qelgrid::testing::add_epsg_record;
using qelgrid::testing::empty_epsg_tables;
using qelgrid::testing::epsg_system;

// One projected system given by its method and parameters, on datum `datum_code`.
struct SystemCase {
  const char* what;
  int32_t method;
  double latitude_origin, longitude_origin, parallel_1, parallel_2, scale, false_easting,
      false_northing;
  int32_t datum_code;
  const char* clause;
};

EpsgProjectedCrs system_of(const SystemCase& c) {
  EpsgProjectedCrs s = epsg_system(1000, 1, c.datum_code);
  s.coord_op_method_code = c.method;
  s.latitude_of_origin = c.latitude_origin;
  s.longitude_of_origin = c.longitude_origin;
  s.standard_parallel_1 = c.parallel_1;
  s.standard_parallel_2 = c.parallel_2;
  s.scale_factor = c.scale;
  s.false_easting = c.false_easting;
  s.false_northing = c.false_northing;
  s.length_unit = 1;
  return s;
}

EpsgDefinitionTables tables_with_metres() {
  EpsgDefinitionTables t = empty_epsg_tables();
  add_epsg_record(t.length_units, EpsgLengthUnit{9001, 7, "metre", "", "", 1.0, 1.0, 1.0});
  add_epsg_record(t.length_units, EpsgLengthUnit{9036, 1, "kilometre", "", "", 1000, 1000, 1});
  add_epsg_record(t.length_units, EpsgLengthUnit{9002, -1, "foot", "", "", 0.3048, 0.3048, 1});
  return t;
}

constexpr double kNo = -99999;
const char* const kNonEarthMetres = " CoordSys NonEarth Units \"m\", 0, 7";

TEST(EpsgMapInfoCoordsys, ClausesByType) {
  const SystemCase cases[] = {
      {"transverse Mercator", 9807, 0, 141, kNo, kNo, 0.9996, 500000, 10000000, 6283,
       "  CoordSys Earth Projection  8,116, 7, 141, 0, 0.9996, 500000, 10000000"},
      {"Lambert near-conformal with its parallels and unit scale", 9817, -32, 147, -28, -36, 1,
       2500000, 4500000, 6283,
       "  CoordSys Earth Projection  3,116, 7, 147, -32, -28, -36, 2500000, 4500000"},
      {"Albers", 9822, 0, 132, -18, -36, 0, 0, 0, 6283,
       "  CoordSys Earth Projection  9,116, 7, 132, 0, -18, -36, 0, 0"},
      {"azimuthal: MapInfo's range, not the zone width", 9820, 52, 10, kNo, kNo, 0, 0, 0, 6030,
       "  CoordSys Earth Projection  29,104, 7, 10, 52, 90"},
      {"Mercator with unit scale at the equator", 9804, 0, 110, kNo, kNo, 1, 0, 0, 6030,
       "  CoordSys Earth Projection  10,104, 7, 110"},
      {"WGS 84, given by the import as its G1762 realisation", 9807, 0, 3, kNo, kNo, 0.9996, 500000,
       0, 1152, "  CoordSys Earth Projection  8,104, 7, 3, 0, 0.9996, 500000, 0"},
      {"datum without a MapInfo number (GDA2020)", 9807, 0, 141, kNo, kNo, 0.9996, 500000, 10000000,
       1168, "  CoordSys Earth Projection  8,0, 7, 141, 0, 0.9996, 500000, 10000000"},
      {"no MapInfo type (Lambert two parallels)", 9802, 46.5, 3, 49, 44, 0, 700000, 6600000, 6030,
       kNonEarthMetres},
      {"Hotine: the projection centre is not held", 9812, 4, 115, kNo, kNo, 0.99984, 0, 0, 6030,
       kNonEarthMetres},
      {"Krovak", 9819, 49.5, 24.8, kNo, kNo, 0.9999, 0, 0, 6030, kNonEarthMetres},
      {"Lambert near-conformal without parallels", 9817, 34.65, 37.35, kNo, kNo, 0.9996256, 300000,
       300000, 6030, kNonEarthMetres},
      {"Lambert near-conformal with a scale the clause cannot carry", 9817, -32, 147, -28, -36,
       0.9999, 2500000, 4500000, 6283, kNonEarthMetres},
      {"azimuthal with a false origin the clause cannot carry", 9820, 52, 10, kNo, kNo, 0, 4321000,
       3210000, 6030, kNonEarthMetres},
      {"Mercator with a scale the clause cannot carry", 9804, 0, 110, kNo, kNo, 0.997, 3900000,
       900000, 6030, kNonEarthMetres},
  };
  const EpsgDefinitionTables t = tables_with_metres();
  for (const SystemCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(epsg_mapinfo_coordsys(t, system_of(c)), c.clause);
  }
}

TEST(EpsgMapInfoCoordsys, UnitsFromTheLengthUnit) {
  const EpsgDefinitionTables t = tables_with_metres();
  const SystemCase hotine{"", 9812, 0, 0, kNo, kNo, 1, 0, 0, 6030, ""};
  EpsgProjectedCrs s = system_of(hotine);
  s.length_unit = 2;  // kilometres: MapInfo unit 1, "k"
  EXPECT_EQ(epsg_mapinfo_coordsys(t, s), " CoordSys NonEarth Units \"k\", 0, 1");
  s.length_unit = 3;  // a unit MapInfo has no number for: metres
  EXPECT_EQ(epsg_mapinfo_coordsys(t, s), kNonEarthMetres);
  s.length_unit = 0;
  EXPECT_EQ(epsg_mapinfo_coordsys(t, s), kNonEarthMetres);
  s = system_of({"", 9807, 0, 141, kNo, kNo, 0.9996, 500000, 0, 6283, ""});
  s.length_unit = 2;
  EXPECT_EQ(epsg_mapinfo_coordsys(t, s),
            "  CoordSys Earth Projection  8,116, 1, 141, 0, 0.9996, 500000, 0");
}

// Published EPSG systems as the import stores them, with the code GDAL knows them by and a
// point inside their area.
struct PublishedCase {
  int32_t code;
  SystemCase system;
  double easting, northing;
};

TEST(EpsgMapInfoCoordsys, GdalReadsTheEarthClausesAsTheEpsgSystems) {
  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  const PublishedCase cases[] = {
      {28354,
       {"GDA94 / MGA zone 54", 9807, 0, 141, kNo, kNo, 0.9996, 500000, 10000000, 6283, ""},
       600000,
       6200000},
      {27700,
       {"OSGB 1936 / British National Grid", 9807, 49, -2, kNo, kNo, 0.9996012717, 400000, -100000,
        6277, ""},
       530000,
       180000},
      {3577,
       {"GDA94 / Australian Albers", 9822, 0, 132, -18, -36, 0, 0, 0, 6283, ""},
       1000000,
       -3000000},
      {27200,
       {"NZGD49 / New Zealand Map Grid", 9811, -41, 173, kNo, kNo, 0, 2510000, 6023150, 6272, ""},
       2600000,
       6100000},
      {3112,
       {"GDA94 / Geoscience Australia Lambert", 9802, 0, 134, -18, -36, 0, 0, 0, 6283, ""},
       0,
       0},
  };
  kestrine::testing::ScratchFolder folder;
  const auto source = kestrine::testing::testdata("gdal-grids/arcinfo.asc");
  const EpsgDefinitionTables t = tables_with_metres();
  for (const PublishedCase& c : cases) {
    SCOPED_TRACE(c.system.what);
    const std::string clause = epsg_mapinfo_coordsys(t, system_of(c.system));
    if (c.system.method == 9802) {
      // MapInfo has no type for this method: nothing is claimed.
      EXPECT_EQ(clause, kNonEarthMetres);
      continue;
    }
    ASSERT_EQ(clause.rfind("  CoordSys Earth Projection  ", 0), 0u) << clause;
    const std::string wkt =
        kestrine::testing::gdal_mapinfo_coordsys_wkt(folder.path(), source, clause);
    ASSERT_FALSE(wkt.empty()) << clause;
    const auto wkt_file = folder.path() / "clause.wkt";
    std::ofstream(wkt_file, std::ios::trunc) << wkt;
    const auto point = kestrine::testing::gdal_transform_point(
        "EPSG:" + std::to_string(c.code), wkt_file.string(), c.easting, c.northing);
    ASSERT_TRUE(point) << wkt;
    EXPECT_NEAR(point->first, c.easting, 0.01) << wkt;
    EXPECT_NEAR(point->second, c.northing, 0.01) << wkt;
  }
}

}  // namespace
