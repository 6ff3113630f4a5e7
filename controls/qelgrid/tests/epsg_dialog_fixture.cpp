#include "epsg_dialog_fixture.h"

#include "epsg_tables_builder.h"
#include "qelgrid/projections/epsg_dataset/epsg_datum_index.h"

#include "desktop/desktop.h"
#include "paths/system_folders.h"

namespace qelgrid::testing {

namespace {

constexpr double kAbsent = -1e32;

EpsgTransformation transformation(int32_t code, std::string name, int32_t source,
                                  std::string source_name, int32_t target,
                                  std::string target_name) {
  EpsgTransformation t;
  t.coord_op_code = code;
  t.coord_op_name = std::move(name);
  t.remarks = "Remarks of " + std::to_string(code);
  t.coord_op_method_code = 9607;
  t.coord_op_method_name = "Coordinate Frame rotation (geog2D domain)";
  t.reverse_op = -1;
  t.source_crs_code = source;
  t.source_crs_name = std::move(source_name);
  t.target_crs_code = target;
  t.target_crs_name = std::move(target_name);
  t.usable = -1;
  t.x_rotation = t.y_rotation = t.z_rotation = t.scale_difference = kAbsent;
  t.ordinate_1 = t.ordinate_2 = t.ordinate_3 = kAbsent;
  return t;
}

EpsgProjectedCrs dialog_system(int32_t code, std::string name, int32_t datum, int32_t datum_code,
                               int32_t base) {
  EpsgProjectedCrs s = epsg_system(code, datum, datum_code);
  s.coord_ref_sys_name = std::move(name);
  s.base_crs_code = base;
  s.pcs_code = 0;
  s.standard_parallel_1 = s.standard_parallel_2 = -99999;
  return s;
}

}  // namespace

EpsgDefinitionTables dialog_epsg_tables() {
  EpsgDefinitionTables t = empty_epsg_tables();
  add_epsg_record(t.length_units, EpsgLengthUnit{9001, 7, "metre", "", "", 1.0, 1.0, 1.0});
  add_epsg_record(t.ellipsoids,
                  EpsgEllipsoid{7030, "WGS 84", 6378137.0, 6356752.314245, 298.257223563, 9001, 1});
  add_epsg_record(t.ellipsoids, EpsgEllipsoid{7019, "GRS 1980", 6378137.0, 6356752.314140356,
                                              298.257222101, 9001, 1});
  add_epsg_record(t.ellipsoids,
                  EpsgEllipsoid{7001, "Airy 1830", 6377563.396, 6356256.909, 299.3249646, 9001, 1});
  add_epsg_record(t.prime_meridians, EpsgPrimeMeridian{8901, "Greenwich", 0.0});
  EpsgDatum gda = epsg_datum(6283, "Geocentric Datum of Australia 1994", 7019);
  gda.ellipsoid = 2;
  add_epsg_record(t.datums, gda);
  EpsgDatum osgb = epsg_datum(6277, "OSGB 1936", 7001);
  osgb.ellipsoid = 3;
  add_epsg_record(t.datums, osgb);
  add_epsg_record(t.datums, epsg_datum(1152, "World Geodetic System 1984 / G730 "));
  add_epsg_record(t.datums, epsg_datum(6999, "Unused datum"));

  EpsgTransformation zero =
      transformation(1150, "GDA94 to WGS 84 (1)", 4283, "GDA94", 4326, "WGS 84");
  zero.x_translation = zero.y_translation = zero.z_translation = 0;
  add_epsg_record(t.transformations, zero);
  EpsgTransformation osgb_wgs =
      transformation(1314, "OSGB36 to WGS 84 (6)", 4277, "OSGB36", 4326, "WGS 84");
  osgb_wgs.x_translation = 446.448;
  osgb_wgs.y_translation = -125.157;
  osgb_wgs.z_translation = 542.06;
  add_epsg_record(t.transformations, osgb_wgs);
  EpsgTransformation gda2020 =
      transformation(8048, "GDA94 to GDA2020 (1)", 4283, "GDA94", 7844, "GDA2020");
  gda2020.x_translation = 0.06155;
  gda2020.y_translation = -0.01087;
  gda2020.z_translation = -0.04019;
  gda2020.x_rotation = -0.0394924;
  gda2020.y_rotation = -0.0327221;
  gda2020.z_rotation = -0.0328979;
  gda2020.scale_difference = -0.009994;
  add_epsg_record(t.transformations, gda2020);
  EpsgTransformation agd = transformation(1280, "AGD66 to GDA94 (1)", 4202, "AGD66", 4283, "GDA94");
  agd.x_translation = -117.763;
  agd.y_translation = -51.51;
  agd.z_translation = 139.061;
  agd.x_rotation = 0.292;
  agd.y_rotation = 0.443;
  agd.z_rotation = 0.277;
  agd.scale_difference = -0.191;
  add_epsg_record(t.transformations, agd);
  EpsgTransformation scaled =
      transformation(1151, "GDA94 to WGS 84 (2)", 4283, "GDA94", 4326, "WGS 84 (second)");
  scaled.x_translation = 1;
  scaled.y_translation = 2;
  scaled.z_translation = 3;
  scaled.scale_difference = 0.5;
  add_epsg_record(t.transformations, scaled);
  EpsgTransformation ordinates =
      transformation(9001, "GDA94 to ITRF (origin)", 4283, "GDA94", 7789, "ITRF2014");
  ordinates.x_translation = 10;
  ordinates.y_translation = 20;
  ordinates.z_translation = 30;
  ordinates.ordinate_1 = -4052052.73;
  ordinates.ordinate_2 = 617198.08;
  ordinates.ordinate_3 = 4867789.24;
  add_epsg_record(t.transformations, ordinates);

  add_epsg_record(t.extents, EpsgExtent{2124, "Australia - 138E to 144E", "", -44.0, -9.86, 138.0,
                                        144.0, "", -99999});
  add_epsg_record(t.extents,
                  EpsgExtent{1264, "UK - Britain", "", 49.75, 61.01, -9.0, 2.01, "", -99999});
  add_epsg_record(t.extents, EpsgExtent{1262, "World", "", -90, kAbsent, -180, 180, "", -99999});

  EpsgProjectedCrs osgb_grid =
      dialog_system(27700, "OSGB 1936 / British National Grid", 2, 6277, 4277);
  osgb_grid.latitude_of_origin = 49;
  osgb_grid.longitude_of_origin = -2;
  osgb_grid.scale_factor = 0.9996012717;
  osgb_grid.false_easting = 400000;
  osgb_grid.false_northing = -100000;
  osgb_grid.extent = 2;
  add_epsg_record(t.projected_crss, osgb_grid);
  EpsgProjectedCrs mga54 = dialog_system(28354, "GDA94 / MGA zone 54", 1, 6283, 4283);
  mga54.longitude_of_origin = 141;
  add_epsg_record(t.projected_crss, mga54);
  EpsgProjectedCrs mga55 = dialog_system(28355, "GDA94 / MGA zone 55", 1, 6283, 4283);
  mga55.longitude_of_origin = 147;
  add_epsg_record(t.projected_crss, mga55);
  EpsgProjectedCrs hotine = dialog_system(28399, "GDA94 / Hotine zone", 1, 6283, 4283);
  hotine.coord_op_method_code = 9812;
  hotine.coord_op_method_name = "Hotine Oblique Mercator (variant A)";
  add_epsg_record(t.projected_crss, hotine);
  EpsgProjectedCrs utm = dialog_system(32754, "WGS 84 / UTM zone 54S", 3, 1152, 4326);
  utm.extent = 3;
  add_epsg_record(t.projected_crss, utm);
  EpsgProjectedCrs lambert =
      dialog_system(3112, "GDA94 / Geoscience Australia Lambert", 1, 6283, 4283);
  lambert.coord_op_method_code = 9802;
  lambert.coord_op_method_name = "Lambert Conic Conformal (2SP)";
  lambert.longitude_of_origin = 134;
  lambert.latitude_of_origin = 0;
  lambert.standard_parallel_1 = -18;
  lambert.standard_parallel_2 = -36;
  lambert.false_easting = 0;
  lambert.false_northing = 0;
  add_epsg_record(t.projected_crss, lambert);
  EpsgProjectedCrs orphan = dialog_system(99999, "Orphan MGA zone", 0, -99999, 0);
  add_epsg_record(t.projected_crss, orphan);
  EpsgProjectedCrs no_method =
      dialog_system(28356, "GDA94 / MGA zone 56 unconverted", 1, 6283, 4283);
  no_method.coord_op_method_code = 0;
  no_method.coord_op_method_name.clear();
  add_epsg_record(t.projected_crss, no_method);
  build_datum_index(t);
  return t;
}

void EpsgDialogTest::SetUp() {
  ProjectionListsTest::SetUp();
  std::filesystem::create_directories(data_folder());
  kestrine::paths::system_folders().program_data_folder = data_folder().string();
  dialogs_ = std::make_shared<kestrine::testing::ScriptedFileDialogs>();
  kestrine::desktop::install_file_dialogs(dialogs_);
  epsg_definitions() = dialog_epsg_tables();
}

void EpsgDialogTest::TearDown() {
  kestrine::desktop::install_file_dialogs(nullptr);
  ProjectionListsTest::TearDown();
}

}  // namespace qelgrid::testing
