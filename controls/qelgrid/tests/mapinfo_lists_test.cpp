// MapInfo's unit, ellipsoid, projection-type and datum lists: their rows, the position
// tables the projection line parser checks numbers against, and the ellipsoid constants.
#include "qelgrid/projections/mapinfo/mapinfo_lists.h"

#include "base/code_page.h"
#include "qelmath_calls/qelmath_args.h"
#include "qelmath_calls/qelmath_calls.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace qelgrid::projections;

class MapInfoListsTest : public ::testing::Test {
 protected:
  void SetUp() override { build_mapinfo_lists(lists_); }
  MapInfoLists lists_;
};

// A row expected at a list position.
template <typename Row>
struct MapInfoRowCase {
  int32_t position;
  Row row;
};

template <typename Row, size_t N, size_t M>
void expect_mapinfo_rows(const std::array<Row, N>& list, const MapInfoRowCase<Row> (&cases)[M]) {
  for (const MapInfoRowCase<Row>& c : cases)
    EXPECT_EQ(list[static_cast<size_t>(c.position)], c.row) << "position " << c.position;
}

TEST_F(MapInfoListsTest, CountsAndPositionTables) {
  EXPECT_EQ(lists_.unit_count, 13);
  EXPECT_EQ(lists_.ellipsoid_count, 58);
  EXPECT_EQ(lists_.projection_type_count, 34);
  EXPECT_EQ(lists_.datum_count, 191);

  struct MapInfoPositionCase {
    int32_t number;
    int32_t position;
  };
  const MapInfoPositionCase datum_cases[] = {
      {36, 37},   {151, -1},  {500, -1},  {1022, 191}, {0, -1},    {1, 1},    {35, 35},
      {37, 38},   {150, 151}, {152, 152}, {159, 159},  {160, -1},  {165, -1}, {166, 160},
      {174, 168}, {175, -1},  {999, -1},  {1000, 169}, {1023, -1}, {-1, -1},  {9999, -1}};
  for (const MapInfoPositionCase& c : datum_cases)
    EXPECT_EQ(mapinfo_datum_position(lists_, c.number), c.position) << "datum " << c.number;

  const MapInfoPositionCase unit_cases[] = {{0, 1},   {7, 8},  {8, 9},  {9, 10},  {30, 11},
                                            {32, 13}, {33, 0}, {-1, 0}, {1000, 0}};
  for (const MapInfoPositionCase& c : unit_cases)
    EXPECT_EQ(mapinfo_unit_position(lists_, c.number), c.position) << "unit " << c.number;
  for (int32_t code = 10; code <= 29; ++code)
    EXPECT_EQ(mapinfo_unit_position(lists_, code), 0) << code;

  const MapInfoPositionCase projection_cases[] = {{31, 0},  {1, 19}, {0, 1}, {8, 30},
                                                  {34, 11}, {35, 0}, {-1, 0}};
  for (const MapInfoPositionCase& c : projection_cases)
    EXPECT_EQ(mapinfo_projection_type_position(lists_, c.number), c.position)
        << "projection " << c.number;
  // Projection number 31 finds the empty position 0, read as type 0.
  EXPECT_EQ(lists_.projection_types[0], MapInfoProjectionType{});
}

TEST_F(MapInfoListsTest, EveryPositionEntryLeadsToARowOfThatNumber) {
  int32_t reached = 0;
  for (int32_t n = 0; n <= kMapInfoLastDatumNumber; ++n) {
    const int32_t p = mapinfo_datum_position(lists_, n);
    if (p < 0) continue;
    ++reached;
    ASSERT_GE(p, 1);
    ASSERT_LE(p, lists_.datum_count);
    EXPECT_EQ(lists_.datums[static_cast<size_t>(p)].number, n);
  }
  EXPECT_EQ(reached, 190);  // 191 rows, number 36 twice
  for (int32_t p = 2; p <= lists_.datum_count; ++p)
    EXPECT_LE(lists_.datums[static_cast<size_t>(p - 1)].number,
              lists_.datums[static_cast<size_t>(p)].number)
        << p;

  for (int32_t code = 0; code <= kMapInfoLastUnitCode; ++code) {
    const int32_t p = mapinfo_unit_position(lists_, code);
    if (p > 0) {
      EXPECT_EQ(lists_.units[static_cast<size_t>(p)].code, code);
    }
  }
  for (int32_t n = 0; n <= kMapInfoLastProjectionNumber; ++n) {
    const int32_t p = mapinfo_projection_type_position(lists_, n);
    EXPECT_EQ(p == 0, n == 31) << n;
    EXPECT_EQ(lists_.projection_types[static_cast<size_t>(p)].projection_number, n == 31 ? 0 : n);
  }
}

TEST_F(MapInfoListsTest, DatumRowsCarryAreaEllipsoidAndEpsgCode) {
  // None of the rows is left unfilled: each has an area (but one), an ellipsoid of the
  // list and an EPSG code or -1; the Canal Zone row alone carries 0.
  for (int32_t p = 1; p <= lists_.datum_count; ++p) {
    const MapInfoDatum& d = lists_.datums[static_cast<size_t>(p)];
    EXPECT_FALSE(d.name.empty()) << p;
    EXPECT_EQ(d.area.empty(), d.number == 153) << p;
    EXPECT_GE(d.ellipsoid, 0) << p;
    EXPECT_LT(d.ellipsoid, lists_.ellipsoid_count) << p;
    if (p == 68) {
      EXPECT_EQ(d.epsg_datum_code, 0);
    } else {
      EXPECT_TRUE(d.epsg_datum_code == -1 || d.epsg_datum_code > 1000)
          << p << " " << d.epsg_datum_code;
    }
    // The Michigan row is EPSG's NAD27 Michigan, on its own Clarke 1866.
    if (d.name == "North American 1927 (NAD 27)" && p != 68) {
      EXPECT_EQ(d.epsg_datum_code, d.number == 73 ? 6268 : 6267) << p;
    }
  }
  EXPECT_EQ(lists_.datums[68].number, 67);
  EXPECT_EQ(lists_.datums[0], MapInfoDatum{});
  EXPECT_EQ(lists_.datums[192], MapInfoDatum{});
}

TEST_F(MapInfoListsTest, TellingDatumRows) {
  const MapInfoRowCase<MapInfoDatum> cases[] = {
      {1, {1, "Adindan", "Ethiopia, Mali, Senegal, Sudan", 6, 6201}},
      {8, {8, "Astro Beacon\"E\"", "Iwo Jima Island", 4, 6709}},
      {12, {12, "Australian Geodetic 1966 (AGD 66)", "Australia and Tasmania Island", 2, 6202}},
      {13, {13, "Australian Geodetic 1984 (AGD 84)", "Australia and Tasmania Island", 2, 6203}},
      {33, {33, "Geodetic Reference System Worldwide 1980 (GRS 80)", "Worldwide", 0, 6019}},
      {35, {35, "GUX 1 Astro", "Guadalcanal Island", 4, -1}},
      {36, {36, "Hito XVIII 1963", "South Chile (near 53\u00D7S)", 4, 6254}},
      {37, {36, "Provisional South Chilean 1963", "South Chile (near 53\u00D7S)", 4, 6254}},
      {68, {67, "North American 1927 (NAD 27)", "Canal Zone", 7, 0}},
      {75,
       {74, "North American 1983 (NAD 83)",
        "Alaska, Canada, Central America, Continental U.S., Mexico", 0, 6269}},
      {90, {89, "S\u00E3o Braz", "S\u00E3o Miguel, Santa Maria Islands (Azores)", 4, 6184}},
      {105, {104, "World Geodetic System 1984 (WGS 84)", "Worldwide", 28, 6326}},
      {116, {115, "EUREF 89", "Europe", 0, 6258}},
      {151, {150, "Hartbeesthoek 94", "South Africa", 28, 6148}},
      {152, {152, "JGD2000", "Japan", 0, 6612}},
      {153, {153, "HGRS87", "", 0, 6121}},
      {157, {157, "Popular Visualization CRS / Mercator", "Worldwide", 54, -1}},
      {160, {166, "Aratu", "Brazil", 4, 6208}},
      {168, {174, "Manoca", "Cameroon", 6, 6260}},
      {169, {1000, "Deutsches Hauptdreicksnetz (DHDN) Potsdam/Rauenberg", "Germany", 10, 6314}},
      {171,
       {1002, "Nouvelle Triangulation Francaise (NTF) Paris Prime Meridian", "France", 29, 6807}},
      {174, {1005, "Cape, 7 parameter", "South Africa", 28, 6222}},
      {191, {1022, "North Sahara 7-parameter", "Algeria", 6, 6307}},
  };
  expect_mapinfo_rows(lists_.datums, cases);
}

TEST_F(MapInfoListsTest, UnitsAndProjectionTypes) {
  // Short names repeat ("m" for miles and meters, "f" for both feet); the code tells.
  const MapInfoRowCase<MapInfoUnit> unit_cases[] = {
      {1, {0, "Miles", "m", 9093}},       {3, {2, "Inches", "i", -1}},
      {4, {3, "Feet", "f", 9002}},        {8, {7, "Meters", "m", 9001}},
      {9, {8, "US Survey Feet", "f", 0}}, {10, {9, "Nautical Miles", "nm", 0}},
      {11, {30, "Links", "l", 0}},        {12, {31, "Chains", "c", 0}},
      {13, {32, "Rods", "r", 0}},
  };
  expect_mapinfo_rows(lists_.units, unit_cases);
  EXPECT_EQ(lists_.units[0], MapInfoUnit{});

  const MapInfoRowCase<MapInfoProjectionType> projection_cases[] = {
      {1, {"Non-Earth", 0, -1}},
      {19, {"Longitude/Latitude", 1, -1}},
      {30, {"Transverse Mercator (also known as Gauss-Kruger)", 8, 9807}},
      {33, {"Transverse Mercator modified for Danish System 34/45 Bornholm)", 23, 9807}},
      {34, {"Transverse Mercator modified for Finnish KKJ)", 24, 9807}},
  };
  expect_mapinfo_rows(lists_.projection_types, projection_cases);
}

TEST_F(MapInfoListsTest, EllipsoidsAndEccentricity) {
  EXPECT_NEAR(eccentricity_squared(298.257222101), 0.0066943800229, 5e-14);
  struct EccentricityCase {
    double inverse_flattening;
    double expected;
  };
  const EccentricityCase cases[] = {
      {0, 0}, {-5, 0}, {1, 1}, {2, 0.75}, {297, (2 - 1 / 297.0) / 297.0}};
  for (const EccentricityCase& c : cases)
    EXPECT_DOUBLE_EQ(eccentricity_squared(c.inverse_flattening), c.expected)
        << c.inverse_flattening;

  for (size_t sphere : {12u, 54u, 55u}) {
    EXPECT_EQ(lists_.ellipsoids[sphere].inverse_flattening, 0) << sphere;
    EXPECT_EQ(lists_.ellipsoids[sphere].eccentricity_squared, 0) << sphere;
  }
  const MapInfoEllipsoid& grs80 = lists_.ellipsoids[0];
  EXPECT_EQ(grs80,
            (MapInfoEllipsoid{"GRS 80", 6378137, grs80.eccentricity_squared, 298.257222101, 7019}));
  const MapInfoEllipsoid& unnamed = lists_.ellipsoids[29];
  EXPECT_EQ(unnamed, (MapInfoEllipsoid{"", grs80.semi_major_axis, grs80.eccentricity_squared,
                                       grs80.inverse_flattening, -1}));
  EXPECT_EQ(
      lists_.ellipsoids[57],
      (MapInfoEllipsoid{"PZ-90.11", 6378136, eccentricity_squared(298.25784), 298.25784, 7054}));
  EXPECT_EQ(lists_.ellipsoids[58], MapInfoEllipsoid{});
  for (int32_t e = 0; e < lists_.ellipsoid_count; ++e) {
    const MapInfoEllipsoid& r = lists_.ellipsoids[static_cast<size_t>(e)];
    EXPECT_EQ(r.eccentricity_squared, eccentricity_squared(r.inverse_flattening)) << e;
    EXPECT_GT(r.semi_major_axis, 6.3e6) << e;
  }
}

TEST_F(MapInfoListsTest, EllipsoidsAgreeWithTheNumericalLibrary) {
  // The library's own ellipsoid table, reached through its exported CRDPRM, is an
  // independent source of the same published constants.
  void* module = ::dlopen(QELMATH_SO_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << ::dlerror();
  kestrine::qelmath::QelmathCalls calls;
  kestrine::qelmath::resolve_calls(module, calls);
  ASSERT_NE(calls.CRDPRM, nullptr);
  struct LibraryEllipsoidCase {
    size_t mapinfo;
    int32_t library;
  };
  const LibraryEllipsoidCase cases[] = {
      {0, 12},  {1, 19},  {2, 1},   {3, 15},  {4, 2},   {6, 4},   {7, 3},
      {9, 6},   {10, 5},  {11, 7},  {17, 22}, {18, 8},  {20, 9},  {21, 10},
      {23, 14}, {24, 16}, {26, 17}, {27, 18}, {28, 20}, {39, 21}, {55, 23},
  };
  for (const LibraryEllipsoidCase& c : cases) {
    int32_t ellipsoid = c.library;
    const int32_t projection = 2, hemisphere = 1;
    const double lon0 = 147, lat0 = 0, parallel = -999, easting = 500000, northing = 0,
                 scale = 0.9996, width = 6;
    kestrine::qelmath::OneBasedArray<double> constants(20);
    calls.CRDPRM(&ellipsoid, &projection, &hemisphere, &lon0, &lat0, &parallel, &parallel, &easting,
                 &northing, &scale, &width, constants.data());
    const MapInfoEllipsoid& r = lists_.ellipsoids[c.mapinfo];
    EXPECT_EQ(r.semi_major_axis, constants(8)) << r.name;
    EXPECT_NEAR(r.eccentricity_squared, constants(11), 2e-12) << r.name;
  }
  ::dlclose(module);
}

TEST_F(MapInfoListsTest, RebuildingGivesTheSameLists) {
  const MapInfoLists first = lists_;
  build_mapinfo_lists(lists_);
  EXPECT_TRUE(lists_ == first);
  // The datum builder clears its position table first; a stale entry does not survive.
  lists_.datum_position[151] = 5;
  lists_.datum_position[36] = 36;
  build_mapinfo_datum_list(lists_);
  EXPECT_TRUE(lists_ == first);

  // The process's lists start unbuilt: no datum number has a row.
  EXPECT_EQ(mapinfo_lists().datum_count, 0);
  EXPECT_EQ(mapinfo_datum_position(mapinfo_lists(), 1), -1);
  EXPECT_EQ(mapinfo_unit_position(mapinfo_lists(), 7), 0);
  build_mapinfo_lists();
  EXPECT_TRUE(mapinfo_lists() == first);
}

TEST_F(MapInfoListsTest, TextsFitTheWindowsCodePage) {
  // MapInfo's files are single-byte Windows-1252: every name and area must survive that.
  std::vector<std::string> texts;
  for (const MapInfoUnit& u : lists_.units) texts.insert(texts.end(), {u.name, u.short_name});
  for (const MapInfoEllipsoid& e : lists_.ellipsoids) texts.push_back(e.name);
  for (const MapInfoProjectionType& t : lists_.projection_types) texts.push_back(t.name);
  for (const MapInfoDatum& d : lists_.datums) texts.insert(texts.end(), {d.name, d.area});
  for (const std::string& t : texts)
    EXPECT_EQ(kestrine::base::utf8_from_cp1252(kestrine::base::cp1252_from_utf8(t)), t) << t;
  EXPECT_EQ(kestrine::base::cp1252_from_utf8(lists_.datums[90].name), "S\xE3o Braz");
  EXPECT_EQ(kestrine::base::cp1252_from_utf8(lists_.datums[36].area), "South Chile (near 53\xD7S)");
}

}  // namespace
