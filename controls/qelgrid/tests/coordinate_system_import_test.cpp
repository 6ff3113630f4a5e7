// Coordinate systems from EPSG projected systems (checks, refusals, hemisphere), their
// comparison, and their merge into the kept list with its report and stored values.
#include "epsg_tables_builder.h"
#include "projection_lists_fixture.h"

#include "qelgrid/projections/coordinate_systems/coordinate_system_import.h"
#include "qelgrid/projections/projection_settings.h"

#include <cmath>
#include <string>

namespace {

using namespace qelgrid::projections;
using kestrine::coordinates::CoordinateSystemRecord;

constexpr double kNoParallel = -99999;

enum ImportDatum : int32_t { kWgs84 = 1, kGrs80, kRome, kUnmappedEllipsoid, kSphere };

EpsgDefinitionTables import_tables() {
  EpsgDefinitionTables t = qelgrid::testing::empty_epsg_tables();
  qelgrid::testing::add_epsg_record(t.datums, qelgrid::testing::epsg_datum(6326, "WGS 84", 7030));
  qelgrid::testing::add_epsg_record(t.datums, qelgrid::testing::epsg_datum(6283, "GDA94", 7019));
  EpsgDatum rome = qelgrid::testing::epsg_datum(6806, "Monte Mario (Rome)", 7030);
  rome.prime_meridian_code = 8906;
  qelgrid::testing::add_epsg_record(t.datums, rome);
  qelgrid::testing::add_epsg_record(t.datums, qelgrid::testing::epsg_datum(6999, "Odd", 7999));
  qelgrid::testing::add_epsg_record(t.datums, qelgrid::testing::epsg_datum(6035, "Sphere", 7059));
  for (const double north : {-10.0, 0.0, -1e32, 45.0}) {
    EpsgExtent e;
    e.bbox_north_bound_lat = north;
    qelgrid::testing::add_epsg_record(t.extents, e);
  }
  return t;
}

EpsgProjectedCrs import_system(int32_t method, int32_t datum, double sp1, double sp2) {
  EpsgProjectedCrs s = qelgrid::testing::epsg_system(32755, datum, 6326);
  s.coord_ref_sys_name = "WGS 84 / UTM zone 55S";
  s.coord_op_method_code = method;
  s.standard_parallel_1 = sp1;
  s.standard_parallel_2 = sp2;
  s.longitude_of_origin = 147;
  return s;
}

using CoordinateSystemImportTest = qelgrid::testing::ProjectionListsTest;

TEST_F(CoordinateSystemImportTest, FromEpsgChecksAndRefusals) {
  struct Case {
    const char* what;
    int32_t method, datum;
    double sp1, sp2, lat0;
    int32_t status;
    const char* message;  // "" for none
    int16_t valid;
  };
  const Case cases[] = {
      {"transverse Mercator", 9807, kWgs84, kNoParallel, kNoParallel, 0, 0, "", -1},
      {"equal parallels", 9802, kGrs80, 30, 30, 0, -1,
       "Standard latitudes 1 and 2 must be distinct", 0},
      {"parallels at the limits", 9802, kGrs80, -10, 89, -32, 0, "", -1},
      // Passes its checks; a cone symmetric about the equator cannot be formed.
      {"parallels 89 and -89", 9802, kGrs80, 89, -89, 0, 0, "", 0},
      {"parallel beyond 89", 9802, kGrs80, 89.5, -10, 0, -1, "Standard latitude 1 is invalid", 0},
      {"latitude of origin", 9802, kGrs80, -10, -40, 89.5, -1, "The Central latitude is invalid",
       0},
      {"unmapped ellipsoid", 9807, kUnmappedEllipsoid, kNoParallel, kNoParallel, 0, -1, "", 0},
      {"unmapped method", 9801, kWgs84, kNoParallel, kNoParallel, 0, -1, "", 0},
      {"west-orientated Lambert", 9826, kWgs84, kNoParallel, kNoParallel, 0, -1, "", 0},
      {"south-orientated transverse Mercator", 9808, kWgs84, kNoParallel, kNoParallel, 0, -1, "",
       0},
      {"prime meridian of Rome", 9807, kRome, kNoParallel, kNoParallel, 0, -1, "", 0},
      {"conic without a second parallel", 9802, kGrs80, -10, kNoParallel, 0, -1, "", 0},
      {"conic without parallels given", 9822, kGrs80, -1000, -1000, 0, -1, "", 0},
      {"Albers on the sphere", 9822, kSphere, -10, -40, -32, -1, "", 0},
      {"Albers", 9822, kGrs80, -10, -40, -32, 0, "", -1},
  };
  const EpsgDefinitionTables tables = import_tables();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompt_ = std::make_shared<kestrine::prompt::ScriptedPrompt>();
    kestrine::prompt::install_prompt(prompt_);
    EpsgProjectedCrs crs = import_system(c.method, c.datum, c.sp1, c.sp2);
    crs.latitude_of_origin = c.lat0;
    int32_t status = 7;
    const CoordinateSystemRecord r = coordinate_system_from_epsg(tables, crs, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(r.valid, c.valid);
    EXPECT_EQ(prompt_->texts(), std::string(c.message).empty()
                                    ? std::vector<std::string>{}
                                    : std::vector<std::string>{c.message});
    EXPECT_EQ(r.name, "WGS 84 / UTM zone 55S");
    EXPECT_EQ(r.epsg_number, 32755);
    for (const double k : r.constants) EXPECT_TRUE(std::isfinite(k));
  }
}

TEST_F(CoordinateSystemImportTest, FromEpsgFillsTheRecord) {
  int32_t status = -1;
  const CoordinateSystemRecord r = coordinate_system_from_epsg(
      import_tables(), import_system(9807, kWgs84, kNoParallel, kNoParallel), status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(r.ellipsoid, 20);
  EXPECT_EQ(r.projection, 2);
  EXPECT_EQ(r.reserved_6, 7);  // metres
  EXPECT_EQ(r.central_meridian.value, 147);
  EXPECT_EQ(r.false_northing.value, 10000000);
  EXPECT_EQ(r.reserved_12.value, 1.25);  // azimuth
  EXPECT_EQ(r.zone_number, 0);
  EXPECT_EQ(r.standard_parallel_1.value, kNoParallel);
  EXPECT_EQ(r.constants[7], 6378137);
  EXPECT_EQ(r.constants[4], 147);
  EpsgProjectedCrs conic = import_system(9802, kGrs80, -1000, -20);
  EXPECT_EQ(coordinate_system_from_epsg(import_tables(), conic, status).standard_parallel_1.value,
            kNoParallel);
}

TEST_F(CoordinateSystemImportTest, HemisphereFromTheNorthBound) {
  const EpsgDefinitionTables tables = import_tables();
  const std::pair<int32_t, int32_t> cases[] = {{1, 2}, {2, 2}, {3, 1}, {4, 1}, {0, 0}};
  for (const auto& [extent, hemisphere] : cases) {
    EpsgProjectedCrs crs = import_system(9807, kWgs84, kNoParallel, kNoParallel);
    crs.extent = extent;
    int32_t status = -1;
    EXPECT_EQ(coordinate_system_from_epsg(tables, crs, status).hemisphere, hemisphere) << extent;
  }
}

CoordinateSystemRecord zoned(int32_t projection, int32_t zone, double lon0) {
  CoordinateSystemRecord r;
  r.name = "zoned";
  r.projection = projection;
  r.ellipsoid = 20;
  r.zone_number = zone;
  r.zone_width = 6;
  r.central_meridian.value = lon0;
  r.standard_parallel_1.value = -10;
  r.standard_parallel_2.value = -40;
  return r;
}

TEST(CoordinateSystemsEqual, ComparesWhatTheSystemsDefine) {
  struct Case {
    const char* what;
    CoordinateSystemRecord a, b;
    bool equal;
  };
  CoordinateSystemRecord other_scale = zoned(3, 1, 147);
  other_scale.scale_factor.value = 1;
  CoordinateSystemRecord absent = zoned(3, 1, 147);
  absent.standard_parallel_2.value = kNoParallel;
  CoordinateSystemRecord also_absent = absent;
  also_absent.standard_parallel_2.value = -1000;
  CoordinateSystemRecord moved = zoned(2, 1, 147);
  moved.false_easting.value += 0.001;
  CoordinateSystemRecord rescaled = zoned(2, 1, 147);
  rescaled.scale_factor.value = 1;
  const Case cases[] = {
      {"zone 55 from -177 is zone 1 from 147", zoned(2, 55, -177), zoned(2, 1, 147), true},
      {"zone 54 from -177 is not", zoned(2, 54, -177), zoned(2, 1, 147), false},
      {"conic zones are not compared", zoned(3, 7, 147), zoned(3, 1, 147), true},
      {"conic scale is not compared", other_scale, zoned(3, 1, 147), true},
      {"absent parallels match", absent, also_absent, true},
      {"absent and given do not", absent, zoned(3, 1, 147), false},
      {"false easting", moved, zoned(2, 1, 147), false},
      {"scale of a transverse Mercator", rescaled, zoned(2, 1, 147), false},
      {"ellipsoid", zoned(2, 1, 147),
       [] {
         auto r = zoned(2, 1, 147);
         r.ellipsoid = 12;
         return r;
       }(),
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(coordinate_systems_equal(c.a, c.b), c.equal) << c.what;
    EXPECT_EQ(coordinate_systems_equal(c.b, c.a), c.equal) << c.what;
  }
}

TEST_F(CoordinateSystemImportTest, ImportMergesReportsAndStores) {
  CoordinateSystemRecord utm = zoned(2, 55, -177);
  utm.name = "WGS 84 / UTM zone 55S";
  struct Step {
    CoordinateSystemRecord record;
    int32_t status;
    std::string report;
    int32_t count;
    int32_t added;
  };
  CoordinateSystemRecord same_lower = utm;
  same_lower.name = "wgs 84 / utm zone 55s";
  CoordinateSystemRecord changed = utm;
  changed.false_northing.value = 0;
  CoordinateSystemRecord renamed = changed;
  renamed.name = "UTM 55 / north";
  CoordinateSystemRecord unnamed = utm;
  unnamed.name = "";
  CoordinateSystemRecord blanks = zoned(2, 1, 3);
  blanks.name = "   ";
  const std::string cr = "\r";
  const Step steps[] = {
      {utm, 0,
       cr + "Checking projection WGS 84 / UTM zone 55S The projection has been added to the list" +
           cr,
       1, 1},
      {same_lower, -1,
       cr +
           "Checking projection wgs 84 / utm zone 55s The projection is identical to WGS 84 / UTM "
           "zone 55S and will not be imported" +
           cr,
       1, 1},
      {changed, 0,
       cr + "Checking projection WGS 84 / UTM zone 55S" + cr +
           "The name is the duplicated, but the definitions are different" + cr +
           "The previous definitions will be replaced" + cr,
       1, 1},
      {renamed, 0,
       cr + "Checking projection UTM 55 / north" + cr +
           "The name is the different, but the definitions match those of WGS 84 / UTM zone 55S" +
           cr + "The previous name will be replaced" + cr,
       1, 1},
      {unnamed, -1, cr + "The name is blank", 1, 1},
      {blanks, 0, cr + "Checking projection     The projection has been added to the list" + cr, 2,
       2},
  };
  int32_t added = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.record.name);
    std::string report;
    int32_t status = 7;
    import_coordinate_system(added, s.record, report, status);
    EXPECT_EQ(status, s.status);
    EXPECT_EQ(report, s.report);
    EXPECT_EQ(coordinate_systems().count, s.count);
    EXPECT_EQ(added, s.added);
  }
  const auto& first = coordinate_systems().systems[1];
  EXPECT_EQ(first.name, "UTM 55 / north");
  EXPECT_EQ(first.valid, -1);
  EXPECT_EQ(first.constants[7], 6378137);  // derived by the check
  EXPECT_EQ(stored(kProjectionSection, "WGS 84 / UTM zone 55S"), "<none>");
  EXPECT_EQ(stored(kProjectionSection, "UTM 55 / north"),
            "20; 2; 2;-177; 0;-10;-40; 500000; 0; .9996; 6; 55; 0;");  // read back trimmed
  EXPECT_EQ(find_coordinate_system(utm), -1);
  EXPECT_EQ(find_coordinate_system(changed), 1);
  EXPECT_EQ(find_coordinate_system(blanks), 2);
}

TEST_F(CoordinateSystemImportTest, ARejectedRecordIsListedButNotStored) {
  CoordinateSystemRecord flat = zoned(3, 0, 135);
  flat.name = "Flat cone";
  flat.standard_parallel_1.value = flat.standard_parallel_2.value = 30;
  int32_t added = 0, status = 7;
  std::string report;
  import_coordinate_system(added, flat, report, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"Standard latitudes 1 and 2 must be distinct"});
  EXPECT_EQ(stored(kProjectionSection, "Flat cone"), "<none>");
}

}  // namespace
