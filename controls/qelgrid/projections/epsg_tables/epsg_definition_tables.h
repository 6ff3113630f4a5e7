// The EPSG definition tables the grid viewer works from: nine tables read once from the
// EPSG dataset (or from the definitions file) and the index of projected systems by
// datum. Slot 0 of every table is an empty record; the records live at slots 1 to N, and
// a position of 0 means none.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qelgrid::projections {

struct EpsgLengthUnit {
  int32_t uom_code = 0;
  int32_t mapinfo_unit = 0;
  std::string unit_of_meas_name;
  std::string reserved_text_1;
  std::string reserved_text_2;
  double metres_per_unit = 0;
  double factor_b = 0;
  double factor_c = 0;
  bool operator==(const EpsgLengthUnit&) const = default;
};

struct EpsgAngleUnit {
  int32_t uom_code = 0;
  std::string unit_of_meas_name;
  std::string reserved_text;
  double radians_per_unit = 0;
  double factor_b = 0;
  double factor_c = 0;
  bool operator==(const EpsgAngleUnit&) const = default;
};

struct EpsgEllipsoid {
  int32_t ellipsoid_code = 0;
  std::string ellipsoid_name;
  double semi_major_axis = 0;
  double semi_minor_axis = 0;
  double inv_flattening = 0;
  int32_t uom_code = 0;
  int32_t length_unit = 0;
  bool operator==(const EpsgEllipsoid&) const = default;
};

struct EpsgPrimeMeridian {
  int32_t prime_meridian_code = 0;
  std::string prime_meridian_name;
  double greenwich_longitude = 0;
  bool operator==(const EpsgPrimeMeridian&) const = default;
};

struct EpsgDatum {
  int32_t datum_code = 0;
  std::string datum_name;
  std::string origin_description;
  int32_t ellipsoid_code = 0;
  int32_t ellipsoid = 0;
  int32_t prime_meridian_code = 0;
  int32_t prime_meridian = 0;
  int32_t index_row = 0;  // row of datum_crs_index, 0 when no projected system uses it
  int32_t crs_count = 0;  // projected systems resolved to this datum
  bool operator==(const EpsgDatum&) const = default;
};

struct EpsgTransformation {
  int32_t coord_op_code = 0;
  std::string coord_op_name;
  std::string remarks;
  int32_t coord_op_method_code = 0;
  std::string coord_op_method_name;
  int16_t reverse_op = 0;  // -1 true, 0 false
  int32_t source_crs_code = 0;
  std::string source_crs_name;
  int32_t target_crs_code = 0;
  std::string target_crs_name;
  int32_t reserved_long_1 = 0;
  int32_t reserved_long_2 = 0;
  int16_t usable = 0;  // -1 true, 0 false
  double x_translation = 0;
  double y_translation = 0;
  double z_translation = 0;
  double x_rotation = 0;
  double y_rotation = 0;
  double z_rotation = 0;
  double scale_difference = 0;
  double ordinate_1 = 0;
  double ordinate_2 = 0;
  double ordinate_3 = 0;
  bool operator==(const EpsgTransformation&) const = default;
};

struct EpsgExtent {
  int32_t extent_code = 0;
  std::string extent_name;
  std::string extent_description;
  double bbox_south_bound_lat = 0;
  double bbox_north_bound_lat = 0;
  double bbox_west_bound_lon = 0;
  double bbox_east_bound_lon = 0;
  std::string iso_a3_code;
  int32_t iso_n_code = 0;
  bool operator==(const EpsgExtent&) const = default;
};

struct EpsgUsage {
  int32_t usage_code = 0;
  std::string object_table_name;
  int32_t object_code = 0;
  int32_t extent_code = 0;
  int32_t scope_code = 0;
  bool operator==(const EpsgUsage&) const = default;
};

struct EpsgProjectedCrs {
  int32_t coord_ref_sys_code = 0;
  std::string coord_ref_sys_name;
  std::string coord_ref_sys_kind;
  int32_t pcs_code = 0;
  std::string reserved_text_1;
  std::string reserved_text_2;
  std::string reserved_text_3;
  int32_t datum_code = 0;
  int32_t datum = 0;
  int32_t base_crs_code = 0;
  int32_t projection_conv_code = 0;
  int32_t coord_op_method_code = 0;
  std::string coord_op_method_name;
  int32_t extent_code = 0;
  int32_t usage = 0;
  int32_t extent = 0;
  int16_t supported = 0;  // -1 when the parameters are complete
  int32_t param_unit_code = 0;
  int32_t length_unit = 0;
  double reserved_value_1 = 0;
  double reserved_value_2 = 0;
  double scale_factor = 0;
  double false_easting = 0;
  double false_northing = 0;
  double standard_parallel_1 = 0;
  double standard_parallel_2 = 0;
  double latitude_of_origin = 0;
  double longitude_of_origin = 0;
  double azimuth = 0;
  double zone_width = 0;
  bool operator==(const EpsgProjectedCrs&) const = default;
};

// One row of the datum index: the slots of crs_by_datum that hold the datum's projected
// systems.
struct DatumCrsRow {
  int32_t first = 0;
  int32_t last = 0;
  int32_t filled = 0;
  int32_t datum = 0;  // position of the datum
  bool operator==(const DatumCrsRow&) const = default;
};

// A table with its count N and records at slots 0 to N. The count is kept apart from the
// records because a failed read may leave the count read and the records partly read.
template <typename Record>
struct EpsgTable {
  int32_t count = 0;
  std::vector<Record> records;  // slots 0 to count
  bool operator==(const EpsgTable&) const = default;
};

struct EpsgDefinitionTables {
  EpsgTable<EpsgLengthUnit> length_units;
  EpsgTable<EpsgAngleUnit> angle_units;
  EpsgTable<EpsgEllipsoid> ellipsoids;
  EpsgTable<EpsgPrimeMeridian> prime_meridians;
  EpsgTable<EpsgDatum> datums;
  EpsgTable<EpsgTransformation> transformations;
  EpsgTable<EpsgExtent> extents;
  EpsgTable<EpsgUsage> usages;
  EpsgTable<EpsgProjectedCrs> projected_crss;
  int32_t datum_index_rows = 0;              // M
  std::vector<DatumCrsRow> datum_crs_index;  // rows 0 to M
  std::vector<int32_t> crs_by_datum;         // slots 0 to the projected-system count
  // (EPSG code, position) of the projected systems 1 to N, made by the reader and never
  // stored.
  std::vector<std::pair<int32_t, int32_t>> projected_system_codes;
  bool operator==(const EpsgDefinitionTables&) const = default;
};

// The one set of tables of the process. A projected-system count of 0 marks it as not
// loaded.
EpsgDefinitionTables& epsg_definitions();
// Back to the empty, not-loaded state.
void reset_epsg_definitions();

}  // namespace qelgrid::projections
