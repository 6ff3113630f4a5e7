// The field order of each record of the EPSG definitions file. Writer, reader and the
// size check all walk the records through these functions, so the layout is stated once.
// An Io has i16, i32, f64 and text members taking the field by reference.
#pragma once

#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"

namespace qelgrid::projections {

template <typename Io>
void visit_fields(EpsgLengthUnit& r, Io& io) {
  io.i32(r.uom_code);
  io.i32(r.mapinfo_unit);
  io.text(r.unit_of_meas_name);
  io.text(r.reserved_text_1);
  io.text(r.reserved_text_2);
  io.f64(r.metres_per_unit);
  io.f64(r.factor_b);
  io.f64(r.factor_c);
}

template <typename Io>
void visit_fields(EpsgAngleUnit& r, Io& io) {
  io.i32(r.uom_code);
  io.text(r.unit_of_meas_name);
  io.text(r.reserved_text);
  io.f64(r.radians_per_unit);
  io.f64(r.factor_b);
  io.f64(r.factor_c);
}

template <typename Io>
void visit_fields(EpsgEllipsoid& r, Io& io) {
  io.i32(r.ellipsoid_code);
  io.text(r.ellipsoid_name);
  io.f64(r.semi_major_axis);
  io.f64(r.semi_minor_axis);
  io.f64(r.inv_flattening);
  io.i32(r.uom_code);
  io.i32(r.length_unit);
}

template <typename Io>
void visit_fields(EpsgPrimeMeridian& r, Io& io) {
  io.i32(r.prime_meridian_code);
  io.text(r.prime_meridian_name);
  io.f64(r.greenwich_longitude);
}

template <typename Io>
void visit_fields(EpsgDatum& r, Io& io) {
  io.i32(r.datum_code);
  io.text(r.datum_name);
  io.text(r.origin_description);
  io.i32(r.ellipsoid_code);
  io.i32(r.ellipsoid);
  io.i32(r.prime_meridian_code);
  io.i32(r.prime_meridian);
  io.i32(r.index_row);
  io.i32(r.crs_count);
}

template <typename Io>
void visit_fields(EpsgTransformation& r, Io& io) {
  io.i32(r.coord_op_code);
  io.text(r.coord_op_name);
  io.text(r.remarks);
  io.i32(r.coord_op_method_code);
  io.text(r.coord_op_method_name);
  io.i16(r.reverse_op);
  io.i32(r.source_crs_code);
  io.text(r.source_crs_name);
  io.i32(r.target_crs_code);
  io.text(r.target_crs_name);
  io.i32(r.reserved_long_1);
  io.i32(r.reserved_long_2);
  io.i16(r.usable);
  io.f64(r.x_translation);
  io.f64(r.y_translation);
  io.f64(r.z_translation);
  io.f64(r.x_rotation);
  io.f64(r.y_rotation);
  io.f64(r.z_rotation);
  io.f64(r.scale_difference);
  io.f64(r.ordinate_1);
  io.f64(r.ordinate_2);
  io.f64(r.ordinate_3);
}

template <typename Io>
void visit_fields(EpsgExtent& r, Io& io) {
  io.i32(r.extent_code);
  io.text(r.extent_name);
  io.text(r.extent_description);
  io.f64(r.bbox_south_bound_lat);
  io.f64(r.bbox_north_bound_lat);
  io.f64(r.bbox_west_bound_lon);
  io.f64(r.bbox_east_bound_lon);
  io.text(r.iso_a3_code);
  io.i32(r.iso_n_code);
}

template <typename Io>
void visit_fields(EpsgUsage& r, Io& io) {
  io.i32(r.usage_code);
  io.text(r.object_table_name);
  io.i32(r.object_code);
  io.i32(r.extent_code);
  io.i32(r.scope_code);
}

template <typename Io>
void visit_fields(EpsgProjectedCrs& r, Io& io) {
  io.i32(r.coord_ref_sys_code);
  io.text(r.coord_ref_sys_name);
  io.text(r.coord_ref_sys_kind);
  io.i32(r.pcs_code);
  io.text(r.reserved_text_1);
  io.text(r.reserved_text_2);
  io.text(r.reserved_text_3);
  io.i32(r.datum_code);
  io.i32(r.datum);
  io.i32(r.base_crs_code);
  io.i32(r.projection_conv_code);
  io.i32(r.coord_op_method_code);
  io.text(r.coord_op_method_name);
  io.i32(r.extent_code);
  io.i32(r.usage);
  io.i32(r.extent);
  io.i16(r.supported);
  io.i32(r.param_unit_code);
  io.i32(r.length_unit);
  io.f64(r.reserved_value_1);
  io.f64(r.reserved_value_2);
  io.f64(r.scale_factor);
  io.f64(r.false_easting);
  io.f64(r.false_northing);
  io.f64(r.standard_parallel_1);
  io.f64(r.standard_parallel_2);
  io.f64(r.latitude_of_origin);
  io.f64(r.longitude_of_origin);
  io.f64(r.azimuth);
  io.f64(r.zone_width);
}

template <typename Io>
void visit_fields(DatumCrsRow& r, Io& io) {
  io.i32(r.first);
  io.i32(r.last);
  io.i32(r.filled);
  io.i32(r.datum);
}

// The nine tables in file order.
template <typename Tables, typename Visit>
void for_each_table(Tables& t, Visit&& visit) {
  visit(t.length_units);
  visit(t.angle_units);
  visit(t.ellipsoids);
  visit(t.prime_meridians);
  visit(t.datums);
  visit(t.transformations);
  visit(t.extents);
  visit(t.usages);
  visit(t.projected_crss);
}

// Bytes a record takes with every text empty (each text's count word included): the
// least a stored record can take.
struct FixedSizeCounter {
  int64_t bytes = 0;
  void i16(int16_t&) { bytes += 2; }
  void i32(int32_t&) { bytes += 4; }
  void f64(double&) { bytes += 8; }
  void text(std::string&) { bytes += 2; }
};

template <typename Record>
int64_t fixed_record_bytes() {
  Record r{};
  FixedSizeCounter c;
  visit_fields(r, c);
  return c.bytes;
}

}  // namespace qelgrid::projections
