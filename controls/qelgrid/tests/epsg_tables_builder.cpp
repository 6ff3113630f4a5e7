#include "epsg_tables_builder.h"

#include "qelgrid/projections/epsg_dataset/epsg_datum_index.h"

namespace qelgrid::testing {

EpsgDefinitionTables sample_epsg_tables() {
  EpsgDefinitionTables t = empty_epsg_tables();
  add_epsg_record(t.length_units, EpsgLengthUnit{9001, 7, "metre", "", "", 1.0, 1.0, 1.0});
  add_epsg_record(t.length_units, EpsgLengthUnit{9002, 3, "foot", "", "", 0.3048, 0.3048, 1.0});
  add_epsg_record(t.angle_units,
                  EpsgAngleUnit{9102, "degree", "", 0.017453292519943278, 3.14159265358979, 180});
  add_epsg_record(t.ellipsoids,
                  EpsgEllipsoid{7030, "WGS 84", 6378137.0, 6356752.314245, 298.257223563, 9001, 1});
  add_epsg_record(t.prime_meridians, EpsgPrimeMeridian{8901, "Greenwich", 0.0});
  add_epsg_record(t.datums, epsg_datum(6283, "Geocentric Datum of Australia 1994", 7019));
  add_epsg_record(t.datums, epsg_datum(6230, "European Datum 1950", 7022));  // used by none
  add_epsg_record(t.datums, epsg_datum(1152, "World Geodetic System 1984 (G730)"));
  EpsgTransformation tf;
  tf.coord_op_code = 1133;
  tf.coord_op_name = "ED50 to WGS 84 (1)";
  tf.remarks = "Derived at 85 stations \xE2\x80\x94 caf\xC3\xA9";  // dash and accent in 1252
  tf.coord_op_method_code = 9603;
  tf.coord_op_method_name = "Geocentric translations";
  tf.reverse_op = -1;
  tf.source_crs_code = 4230;
  tf.source_crs_name = "ED50";
  tf.target_crs_code = 4326;
  tf.target_crs_name = "WGS 84";
  tf.usable = -1;
  tf.x_translation = -87;
  tf.y_translation = -98;
  tf.z_translation = -121;
  tf.x_rotation = tf.y_rotation = tf.z_rotation = -1e32;
  tf.scale_difference = -1e32;
  tf.ordinate_1 = tf.ordinate_2 = tf.ordinate_3 = -1e32;
  add_epsg_record(t.transformations, tf);
  add_epsg_record(t.extents, EpsgExtent{1262, "World", "World.", -90, 90, -180, 180, "", -99999});
  add_epsg_record(t.usages, EpsgUsage{5001, "epsg_coordinatereferencesystem", 28355, 1262, 1024});
  add_epsg_record(t.projected_crss, epsg_system(28355, 1, 6283));
  add_epsg_record(t.projected_crss, epsg_system(32755, 3, 1152));
  add_epsg_record(t.projected_crss, epsg_system(28356, 1, 6283));
  build_datum_index(t);
  return t;
}

}  // namespace qelgrid::testing
