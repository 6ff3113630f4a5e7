// The EPSG codes dialog over real EPSG systems and transformations, imported from the
// EPSG part of Debian's proj-data (proj.db) through the mapping script kept with these
// tests: the values shown against the published ones, the MapInfo clauses read back by
// GDAL as the systems GDAL knows under those codes, and inverted transforms checked by
// PROJ's Helmert step. Runs only where proj-data is installed.
#include "qelgrid/projections/epsg_codes/epsg_codes_dialog.h"

#include "epsg_dataset_fixture.h"
#include "epsg_dialog_fixture.h"
#include "qelgrid/projections/epsg_dataset/epsg_dataset_import.h"
#include "qelgrid/projections/projection_dialog_state.h"

#include "base/number_format.h"
#include "settings/settings_store.h"
#include "support/gdal_test_tools.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qelgrid::projections;
using Strings = std::vector<std::string>;

const fs::path kProjDb = "/usr/share/proj/proj.db";

class EpsgCodesProjDbTest : public qelgrid::testing::EpsgDialogTest {
 protected:
  void SetUp() override {
    if (!fs::exists(kProjDb)) GTEST_SKIP() << "proj-data is not installed";
    EpsgDialogTest::SetUp();
    // Only the projected systems the tests look at: the import of all of them is slow.
    const fs::path dataset = folder_.path() / "epsg.mdb";
    qelgrid::testing::write_sqlite_dataset(
        dataset, {"ATTACH '" + kProjDb.string() + "' AS proj",
                  qelgrid::testing::qelgrid_test_data_text("proj_db_to_epsg_dataset.sql"),
                  "DELETE FROM [Coordinate Reference System] WHERE COORD_REF_SYS_KIND = "
                  "'projected' AND COORD_REF_SYS_CODE NOT IN (27700, 28354, 3577, 27200, 3395, "
                  "2154, 3035, 3857, 3078, 5514, 22700, 32754, 3055, 3021, 2308, 3003, 25832, "
                  "29193, 22992, 3140)"});
    int32_t saved = 0;
    kestrine::settings::SaveSetting(1, "Vantorel", kEpsgDatasetSection, kEpsgDatasetKey,
                                    dataset.string(), saved);
    int32_t status = 0;
    import_epsg_dataset(0, epsg_definitions(), status, data_folder());
    ASSERT_EQ(status, 0) << ::testing::PrintToString(prompt_->texts());
    ASSERT_EQ(epsg_definitions().projected_crss.count, 20);
  }

  // The dialog showing the system of that code.
  EpsgCodesDialog& showing(int32_t code) {
    dialog_.open();
    dialog_.view().lookup_epsg_code = std::to_string(code);
    dialog_.find_code();
    EXPECT_EQ(dialog_.view().epsg_code, std::to_string(code));
    return dialog_;
  }

  EpsgCodesDialog dialog_{{}, data_folder(), folder_.path() / "user"};
};

TEST_F(EpsgCodesProjDbTest, BritishNationalGridAsPublished) {
  const EpsgCodesView& v = showing(27700).view();
  EXPECT_EQ(v.ellipsoid, "Airy 1830");
  EXPECT_EQ(v.semi_major_axis, "6377563.40");
  EXPECT_EQ(v.semi_minor_axis, "6356256.91");
  EXPECT_EQ(v.method, "Transverse Mercator");
  EXPECT_EQ(v.method_code, "6277");
  EXPECT_EQ(v.false_easting, "400000.00");
  EXPECT_EQ(v.false_northing, "-100000.00");
  EXPECT_EQ(v.scale_factor, "0.9996");
  EXPECT_EQ(v.longitude_origin, "   2  0  0.000W");
  EXPECT_EQ(v.latitude_origin, "  49  0  0.000N");
  EXPECT_TRUE(v.projection_supported);
}

TEST_F(EpsgCodesProjDbTest, GdalReadsEveryEarthClauseAsTheEpsgSystem) {
  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  struct Case {
    int32_t code;
    bool earth;  // false: the NonEarth clause
    double easting, northing;
  };
  const Case cases[] = {
      {27700, true, 530000, 180000},
      {28354, true, 600000, 6200000},
      {3577, true, 1000000, -3000000},
      {27200, true, 2600000, 6100000},
      {3395, true, 1000000, 5000000},
      // No MapInfo type for the method (Lambert 2SP, web Mercator), a false origin the
      // azimuthal clause cannot carry, the projection centre of Hotine and Krovak, and a
      // near-conformal Lambert without parallels.
      {2154, false, 0, 0},
      {3857, false, 0, 0},
      {3035, false, 0, 0},
      {3078, false, 0, 0},
      {5514, false, 0, 0},
      {22700, false, 0, 0},
  };
  const auto source = kestrine::testing::testdata("gdal-grids/arcinfo.asc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    showing(c.code).show_mapinfo();
    const std::string clause = dialog_.view().mapinfo_coordsys;
    if (!c.earth) {
      EXPECT_EQ(clause, " CoordSys NonEarth Units \"m\", 0, 7");
      continue;
    }
    ASSERT_EQ(clause.rfind("  CoordSys Earth Projection  ", 0), 0u) << clause;
    const std::string wkt =
        kestrine::testing::gdal_mapinfo_coordsys_wkt(folder_.path(), source, clause);
    ASSERT_FALSE(wkt.empty()) << clause;
    const fs::path wkt_file = folder_.path() / "clause.wkt";
    std::ofstream(wkt_file, std::ios::trunc) << wkt;
    const auto point = kestrine::testing::gdal_transform_point(
        "EPSG:" + std::to_string(c.code), wkt_file.string(), c.easting, c.northing);
    ASSERT_TRUE(point) << clause << "\n" << wkt;
    EXPECT_NEAR(point->first, c.easting, 0.01) << clause;
    EXPECT_NEAR(point->second, c.northing, 0.01) << clause;
  }
}

// The datum GDAL reads from each system's MapInfo clause is the datum GDAL knows the
// EPSG system by. Systems on WGS 84, Hjorsey 1955, RT90, Batavia, Monte Mario, ETRS89,
// SAD69, Egypt 1907 and Viti Levu 1912, whose datums once translated to none or to
// another datum's number, and one that always translated right. (GDAL names some datums
// by its own MapInfo labels, GDA94 among them: those it cannot judge.)
TEST_F(EpsgCodesProjDbTest, GdalReadsTheDatumOfEachClauseAsTheEpsgSystemsDatum) {
  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  const auto source = kestrine::testing::testdata("gdal-grids/arcinfo.asc");
  const fs::path wkt_file = folder_.path() / "clause.wkt";
  for (const int32_t code : {32754, 3055, 3021, 2308, 3003, 25832, 29193, 22992, 3140, 27700}) {
    SCOPED_TRACE(code);
    showing(code).show_mapinfo();
    const std::string clause = dialog_.view().mapinfo_coordsys;
    ASSERT_EQ(clause.rfind("  CoordSys Earth Projection  ", 0), 0u) << clause;
    std::ofstream(wkt_file, std::ios::trunc)
        << kestrine::testing::gdal_mapinfo_coordsys_wkt(folder_.path(), source, clause);
    const std::string published =
        kestrine::testing::gdal_datum_name("EPSG:" + std::to_string(code));
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(kestrine::testing::gdal_datum_name(wkt_file.string()), published) << clause;
  }
}

// A geocentric point through PROJ's Helmert step in the coordinate-frame convention.
std::vector<double> helmert(const std::array<double, 3>& xyz, const DatumTransformRecord& r) {
  using kestrine::base::fixed_text;
  const std::string step = "+proj=helmert +x=" + fixed_text(r.dx, 10) +
                           " +y=" + fixed_text(r.dy, 10) + " +z=" + fixed_text(r.dz, 10) +
                           " +rx=" + fixed_text(r.rx, 10) + " +ry=" + fixed_text(r.ry, 10) +
                           " +rz=" + fixed_text(r.rz, 10) + " +s=" + fixed_text(r.sc, 10) +
                           " +convention=coordinate_frame";
  const std::string point =
      fixed_text(xyz[0], 4) + " " + fixed_text(xyz[1], 4) + " " + fixed_text(xyz[2], 4);
  std::istringstream out(
      kestrine::testing::run("echo '" + point + "' | gdaltransform -ct '" + step + "' 2>&1"));
  std::vector<double> v;
  for (double d; out >> d;) v.push_back(d);
  return v;
}

TEST_F(EpsgCodesProjDbTest, OsgbTransformShownInCoordinateFrameSignsAndInvertedBackByProj) {
  showing(27700).view_datum_transforms();
  DatumTransformFrames& f = dialog_.frames();
  const DatumTransformFramesView& v = f.view();
  ASSERT_TRUE(v.frame_visible);
  // OSGB36 to WGS 84 (6), published as a position-vector transformation: tX 446.448,
  // tY -125.157, tZ 542.06 m, rotations 0.15, 0.247, 0.842", scale -20.489 ppm.
  bool found = false;
  for (int32_t g = 0; g < static_cast<int32_t>(v.targets.size()) && !found; ++g) {
    f.choose_target(epsg_definitions(), g);
    for (int32_t i = 0; i < static_cast<int32_t>(v.codes.size()); ++i)
      if (v.codes[static_cast<size_t>(i)] == "1314") {
        f.choose_code(epsg_definitions(), i);
        found = true;
        break;
      }
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(v.name, "1314: OSGB36 to WGS 84 (6)");
  EXPECT_EQ(v.translation, (std::array<std::string, 3>{"446.4480", "-125.1570", "542.0600"}));
  EXPECT_EQ(v.rotation_scale,
            (std::array<std::string, 4>{"-0.1500", "-0.2470", "-0.8420", "-20.4890"}));

  dialog_.open_add_datum();
  ASSERT_TRUE(v.add_frame_visible);
  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  const DatumTransformRecord forward = f.transform();
  f.invert();
  const DatumTransformRecord inverse = f.transform();
  EXPECT_EQ(v.new_name, "WGS 84 to OSGB36");
  const std::array<double, 3> london{3977990.0, -9185.0, 4968270.0};
  const std::vector<double> there = helmert(london, forward);
  ASSERT_EQ(there.size(), 3u);
  EXPECT_GT(std::abs(there[0] - london[0]), 100);
  const std::vector<double> back = helmert({there[0], there[1], there[2]}, inverse);
  ASSERT_EQ(back.size(), 3u);
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(back[k], london[k], 0.001) << k;
}

}  // namespace
