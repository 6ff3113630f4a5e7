// The seven reference tables of the dataset, each read whole in its query's order.
#include "qelgrid/projections/epsg_dataset/epsg_dataset_fields.h"
#include "qelgrid/projections/epsg_dataset/epsg_dataset_steps.h"
#include "qelgrid/projections/epsg_dataset/epsg_position_lookups.h"
#include "qelgrid/projections/epsg_dataset/epsg_unit_conversion.h"
#include "qelgrid/projections/mapinfo/mapinfo_lists.h"

#include "qelgrid/runtime/viewer_event_pump.h"

#include <stdexcept>
#include <string>

namespace qelgrid::projections {

namespace {

using kestrine::dao::Recordset;

// factor_b / factor_c, refused when it cannot be a factor: C++ would give infinity
// where the dataset's engine reports the fault.
double unit_ratio(double factor_b, double factor_c) {
  if (factor_c == 0) throw std::domain_error("Division by zero");
  return factor_b / factor_c;
}

// The fields every unit of measure has.
template <typename Unit>
void read_unit_row(Recordset& rs, Unit& u) {
  u.uom_code = field_as_long(rs.Fields("UOM_CODE"));
  u.unit_of_meas_name = field_as_string(rs.Fields("UNIT_OF_MEAS_NAME"));
  u.factor_b = field_as_double(rs.Fields("FACTOR_B"));
  u.factor_c = field_as_double(rs.Fields("FACTOR_C"));
}

// Reads every row of the query into the table, one record per row.
template <typename Record, typename Fill>
void read_table(EpsgDatasetReader& reader, const std::string& sql, EpsgTable<Record>& table,
                Fill fill) {
  int32_t rows = 0;
  Recordset rs = reader.open_table(sql, rows);
  size_epsg_table(table, rows);
  int32_t position = 0;
  while (!rs.IsEOF() && position < rows) {
    fill(rs, table.records[static_cast<size_t>(++position)]);
    rs.MoveNext();
  }
  rs.Close();
  runtime::yield_viewer_events();
}

void convert_ellipsoid_axes(const EpsgDefinitionTables& t, EpsgEllipsoid& e) {
  if (e.uom_code == kEpsgMetre) return;
  for (double* axis : {&e.semi_major_axis, &e.semi_minor_axis}) {
    if (is_null_epsg_double(*axis)) continue;
    const std::optional<double> metres = metres_of(t, *axis, e.uom_code);
    if (!metres)
      throw std::runtime_error("the length unit " + std::to_string(e.uom_code) + " of ellipsoid " +
                               std::to_string(e.ellipsoid_code) +
                               " is not a length unit of the dataset");
    *axis = *metres;
  }
  e.uom_code = kEpsgMetre;
}

}  // namespace

void read_epsg_reference_tables(EpsgDatasetReader& reader, EpsgDefinitionTables& t) {
  read_table(reader,
             "SELECT * FROM [Unit of Measure] WHERE UNIT_OF_MEAS_TYPE = 'length' AND "
             "TARGET_UOM_CODE = 9001 ORDER BY UOM_CODE",
             t.length_units, [](Recordset& rs, EpsgLengthUnit& u) {
               read_unit_row(rs, u);
               u.metres_per_unit = unit_ratio(u.factor_b, u.factor_c);
               u.mapinfo_unit = mapinfo_unit_for_epsg_unit(u.uom_code);
             });

  read_table(reader,
             "SELECT * FROM [Unit of Measure] WHERE [UNIT_OF_MEAS_TYPE] = 'angle' AND "
             "TARGET_UOM_CODE = 9101 ORDER BY UOM_CODE",
             t.angle_units, [](Recordset& rs, EpsgAngleUnit& u) {
               read_unit_row(rs, u);
               u.radians_per_unit = unit_ratio(u.factor_b, u.factor_c);
             });

  read_table(reader, "SELECT * FROM [Ellipsoid] ORDER BY ELLIPSOID_CODE", t.ellipsoids,
             [&t](Recordset& rs, EpsgEllipsoid& e) {
               e.ellipsoid_code = field_as_long(rs.Fields("ELLIPSOID_CODE"));
               e.ellipsoid_name = field_as_string(rs.Fields("ELLIPSOID_NAME"));
               e.semi_major_axis = field_as_double(rs.Fields("SEMI_MAJOR_AXIS"));
               e.semi_minor_axis = field_as_double(rs.Fields("SEMI_MINOR_AXIS"));
               e.inv_flattening = field_as_double(rs.Fields("INV_FLATTENING"));
               if (e.semi_minor_axis < 0 && e.inv_flattening > 0)
                 e.semi_minor_axis = (1 - 1 / e.inv_flattening) * e.semi_major_axis;
               else if (e.semi_minor_axis > 0 && e.semi_major_axis > 0 && e.inv_flattening < 0 &&
                        e.semi_minor_axis < e.semi_major_axis)
                 e.inv_flattening = e.semi_major_axis / (e.semi_major_axis - e.semi_minor_axis);
               e.uom_code = field_as_long(rs.Fields("UOM_CODE"));
               e.length_unit = find_length_unit_by_code(t, e.uom_code);
               convert_ellipsoid_axes(t, e);
             });

  read_table(reader, "SELECT * FROM [Prime Meridian] ORDER BY PRIME_MERIDIAN_CODE",
             t.prime_meridians, [&t](Recordset& rs, EpsgPrimeMeridian& m) {
               m.prime_meridian_code = field_as_long(rs.Fields("PRIME_MERIDIAN_CODE"));
               m.prime_meridian_name = field_as_string(rs.Fields("PRIME_MERIDIAN_NAME"));
               m.greenwich_longitude = field_as_double(rs.Fields("GREENWICH_LONGITUDE"));
               if (is_null_epsg_double(m.greenwich_longitude)) return;
               // Kept in degrees: the dataset gives Paris in grads, others in packed DMS.
               const int32_t unit = field_as_long(rs.Fields("UOM_CODE"));
               const std::optional<double> degrees = degrees_of(t, m.greenwich_longitude, unit);
               if (!degrees)
                 throw std::runtime_error("the angle unit " + std::to_string(unit) +
                                          " of prime meridian " +
                                          std::to_string(m.prime_meridian_code) +
                                          " is not an angle unit of the dataset");
               m.greenwich_longitude = *degrees;
             });

  read_table(reader, "SELECT * FROM [Datum] ORDER BY DATUM_NAME", t.datums,
             [&t](Recordset& rs, EpsgDatum& d) {
               d.datum_code = field_as_long(rs.Fields("DATUM_CODE"));
               d.datum_name = field_as_string(rs.Fields("DATUM_NAME"));
               d.origin_description = field_as_string(rs.Fields("ORIGIN_DESCRIPTION"));
               d.ellipsoid_code = field_as_long(rs.Fields("ELLIPSOID_CODE"));
               d.ellipsoid = find_ellipsoid_by_code(t, d.ellipsoid_code);
               d.prime_meridian_code = field_as_long(rs.Fields("PRIME_MERIDIAN_CODE"));
               d.prime_meridian = find_prime_meridian_by_code(t, d.prime_meridian_code);
             });

  read_table(reader, "SELECT * FROM [Extent] ORDER BY EXTENT_CODE", t.extents,
             [](Recordset& rs, EpsgExtent& e) {
               e.extent_code = field_as_long(rs.Fields("EXTENT_CODE"));
               e.extent_name = field_as_string(rs.Fields("EXTENT_NAME"));
               e.extent_description = field_as_string(rs.Fields("EXTENT_DESCRIPTION"));
               e.bbox_south_bound_lat = field_as_double(rs.Fields("BBOX_SOUTH_BOUND_LAT"));
               e.bbox_north_bound_lat = field_as_double(rs.Fields("BBOX_NORTH_BOUND_LAT"));
               e.bbox_west_bound_lon = field_as_double(rs.Fields("BBOX_WEST_BOUND_LON"));
               e.bbox_east_bound_lon = field_as_double(rs.Fields("BBOX_EAST_BOUND_LON"));
               e.iso_a3_code = field_as_string(rs.Fields("ISO_A3_CODE"));
               e.iso_n_code = field_as_long(rs.Fields("ISO_N_CODE"));
             });

  read_table(reader, "SELECT * FROM [Usage] ORDER BY USAGE_CODE", t.usages,
             [](Recordset& rs, EpsgUsage& u) {
               u.usage_code = field_as_long(rs.Fields("USAGE_CODE"));
               u.object_table_name = field_as_string(rs.Fields("OBJECT_TABLE_NAME"));
               u.object_code = field_as_long(rs.Fields("OBJECT_CODE"));
               u.extent_code = field_as_long(rs.Fields("EXTENT_CODE"));
               u.scope_code = field_as_long(rs.Fields("SCOPE_CODE"));
             });
}

}  // namespace qelgrid::projections
