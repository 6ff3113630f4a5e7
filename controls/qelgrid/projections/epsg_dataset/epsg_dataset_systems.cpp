// The projected systems of the dataset: their areas of use, the datum reached through
// their base systems, the method of their map conversion and its parameters.
#include "qelgrid/projections/epsg_dataset/epsg_dataset_fields.h"
#include "qelgrid/projections/epsg_dataset/epsg_dataset_steps.h"
#include "qelgrid/projections/epsg_dataset/epsg_datum_index.h"
#include "qelgrid/projections/epsg_dataset/epsg_position_lookups.h"
#include "qelgrid/projections/epsg_dataset/epsg_unit_conversion.h"

#include "qelgrid/runtime/viewer_event_pump.h"

#include <array>
#include <optional>
#include <string_view>

namespace qelgrid::projections {

namespace {

using kestrine::dao::Recordset;

constexpr const char* kAllCrsSql =
    "SELECT * FROM [Coordinate Reference System] ORDER BY COORD_REF_SYS_CODE";
// The parameter pass lets waiting window messages run after this many systems.
constexpr int32_t kSystemsPerYield = 32;

enum class ParameterKind { Angle, Length, Plain };
enum class Counter { None, NaturalOrigin, FalseOrigin };

struct ProjectionParameter {
  int32_t code;
  double EpsgProjectedCrs::*field;
  Counter counter;
  ParameterKind kind;
};

constexpr std::array<ProjectionParameter, 13> kProjectionParameters{{
    {8801, &EpsgProjectedCrs::latitude_of_origin, Counter::NaturalOrigin, ParameterKind::Angle},
    {8802, &EpsgProjectedCrs::longitude_of_origin, Counter::NaturalOrigin, ParameterKind::Angle},
    {8805, &EpsgProjectedCrs::scale_factor, Counter::NaturalOrigin, ParameterKind::Plain},
    {8806, &EpsgProjectedCrs::false_easting, Counter::NaturalOrigin, ParameterKind::Length},
    {8807, &EpsgProjectedCrs::false_northing, Counter::NaturalOrigin, ParameterKind::Length},
    {8813, &EpsgProjectedCrs::azimuth, Counter::None, ParameterKind::Angle},
    {8821, &EpsgProjectedCrs::latitude_of_origin, Counter::FalseOrigin, ParameterKind::Angle},
    {8822, &EpsgProjectedCrs::longitude_of_origin, Counter::FalseOrigin, ParameterKind::Angle},
    {8823, &EpsgProjectedCrs::standard_parallel_1, Counter::FalseOrigin, ParameterKind::Angle},
    {8824, &EpsgProjectedCrs::standard_parallel_2, Counter::FalseOrigin, ParameterKind::Angle},
    {8826, &EpsgProjectedCrs::false_easting, Counter::FalseOrigin, ParameterKind::Length},
    {8827, &EpsgProjectedCrs::false_northing, Counter::FalseOrigin, ParameterKind::Length},
    {8831, &EpsgProjectedCrs::zone_width, Counter::None, ParameterKind::Angle},
}};

const ProjectionParameter* projection_parameter(int32_t code) {
  for (const ProjectionParameter& p : kProjectionParameters)
    if (p.code == code) return &p;
  return nullptr;
}

// Step 8: the systems in code order, with their own datum, base and conversion codes.
void read_systems(EpsgDatasetReader& reader, EpsgDefinitionTables& t) {
  int32_t rows = 0;
  Recordset rs = reader.open_table(
      "SELECT * FROM [Coordinate Reference System] WHERE COORD_REF_SYS_KIND = 'projected' "
      "ORDER BY COORD_REF_SYS_CODE",
      rows);
  size_epsg_table(t.projected_crss, rows);
  t.datum_index_rows = 0;
  int32_t position = 0;
  for (; !rs.IsEOF() && position < rows; rs.MoveNext()) {
    // The query matches without regard to case; only the dataset's own spelling counts.
    const std::string kind = field_as_string(rs.Fields("COORD_REF_SYS_KIND"));
    if (!kind.starts_with("geo") && !kind.starts_with("pro")) continue;
    EpsgProjectedCrs& s = t.projected_crss.records[static_cast<size_t>(++position)];
    s.coord_ref_sys_code = field_as_long(rs.Fields("COORD_REF_SYS_CODE"));
    s.coord_ref_sys_name = field_as_string(rs.Fields("COORD_REF_SYS_NAME"));
    s.coord_ref_sys_kind = kind;
    s.usage = find_usage_by_object_code(t, s);
    s.extent_code = s.usage > 0 ? t.usages.records[static_cast<size_t>(s.usage)].extent_code : 0;
    s.extent = find_extent_by_code(t, s.extent_code);
    s.datum_code = field_as_long(rs.Fields("DATUM_CODE"));
    s.base_crs_code = field_as_long(rs.Fields("BASE_CRS_CODE"));
    s.projection_conv_code = field_as_long(rs.Fields("PROJECTION_CONV_CODE"));
  }
  t.projected_crss.count = position;
  t.projected_crss.records.resize(static_cast<size_t>(position) + 1);
  rs.Close();
  runtime::yield_viewer_events();
}

// Step 9: the datum of each system, following its base systems while it has none.
void resolve_datums(EpsgDatasetReader& reader, EpsgDefinitionTables& t) {
  Recordset rs = reader.open(kAllCrsSql);
  const CrsLookup find = [&](int32_t code) -> std::optional<CrsDatumLink> {
    if (!reader.find_first(rs, crs_code_search(code))) return std::nullopt;
    return CrsDatumLink{field_as_long(rs.Fields("DATUM_CODE")),
                        field_as_long(rs.Fields("BASE_CRS_CODE"))};
  };
  for (int32_t i = 1; i <= t.projected_crss.count; ++i) {
    EpsgProjectedCrs& s = t.projected_crss.records[static_cast<size_t>(i)];
    const ResolvedDatum resolved = resolve_datum(s.datum_code, s.base_crs_code, find);
    s.datum_code = resolved.datum_code;
    s.base_crs_code = resolved.base_crs_code;
    s.datum = s.datum_code > 0 ? find_datum_by_code(t, s.datum_code) : 0;
  }
  rs.Close();
  runtime::yield_viewer_events();
}

// Step 10: the method of each system's map conversion.
void read_methods(EpsgDatasetReader& reader, EpsgDefinitionTables& t) {
  Recordset rs = reader.open(
      "SELECT * FROM [Coordinate_Operation] INNER JOIN [Coordinate_Operation Method] ON "
      "[Coordinate_Operation].COORD_OP_METHOD_CODE = [Coordinate_Operation "
      "Method].COORD_OP_METHOD_CODE ORDER BY [Coordinate_Operation].COORD_OP_METHOD_CODE");
  for (int32_t i = 1; i <= t.projected_crss.count; ++i) {
    EpsgProjectedCrs& s = t.projected_crss.records[static_cast<size_t>(i)];
    if (!reader.find_first(rs, operation_code_search(s.projection_conv_code))) continue;
    s.coord_op_method_code = field_as_long(rs.Fields("Coordinate_Operation.COORD_OP_METHOD_CODE"));
    s.coord_op_method_name = field_as_string(rs.Fields("COORD_OP_METHOD_NAME"));
  }
  rs.Close();
  runtime::yield_viewer_events();
}

// The value in the tables' unit; none when its unit is not known.
std::optional<double> converted(const EpsgDefinitionTables& t, const ProjectionParameter& p,
                                double value, int32_t unit) {
  switch (p.kind) {
    case ParameterKind::Angle:
      return degrees_of(t, value, unit);
    case ParameterKind::Length:
      return metres_of(t, value, unit);
    case ParameterKind::Plain:
      return value;
  }
  return std::nullopt;
}

// Step 11 for one system: its parameters, each in degrees or metres by its own unit, and
// whether they are a complete set the viewer's projections can use.
void read_parameters_of(EpsgDatasetReader& reader, Recordset& rs, const EpsgDefinitionTables& t,
                        EpsgProjectedCrs& s) {
  s.supported = 0;
  s.param_unit_code = 0;
  s.standard_parallel_1 = kNullEpsgLong;
  s.standard_parallel_2 = kNullEpsgLong;
  int32_t natural = 0;
  int32_t false_origin = 0;
  bool units_known = true;
  const EpsgSearch search = operation_search(s.projection_conv_code, s.coord_op_method_code);
  for (bool found = reader.find_first(rs, search); found; found = reader.find_next(rs, search)) {
    const ProjectionParameter* p = projection_parameter(field_as_long(rs.Fields("PARAMETER_CODE")));
    if (!p) continue;
    const double value = field_as_double(rs.Fields("PARAMETER_VALUE"));
    double& field = s.*(p->field);
    field = value;
    if (p->counter == Counter::NaturalOrigin) ++natural;
    if (p->counter == Counter::FalseOrigin) ++false_origin;
    if (is_null_epsg_double(value)) continue;
    const std::optional<double> v = converted(t, *p, value, field_as_long(rs.Fields("UOM_CODE")));
    if (!v) {
      units_known = false;
      continue;
    }
    field = *v;
    if (p->kind == ParameterKind::Length) s.param_unit_code = kEpsgMetre;
  }
  if (s.param_unit_code > 0) s.length_unit = find_length_unit_by_code(t, s.param_unit_code);
  if (units_known &&
      parameters_complete(s.coord_op_method_code, s.length_unit, natural, false_origin))
    s.supported = -1;
}

void read_parameters(EpsgDatasetReader& reader, EpsgDefinitionTables& t) {
  Recordset rs = reader.open("SELECT * FROM [Coordinate_Operation Parameter Value]");
  for (int32_t i = 1; i <= t.projected_crss.count; ++i) {
    read_parameters_of(reader, rs, t, t.projected_crss.records[static_cast<size_t>(i)]);
    if (i % kSystemsPerYield == 0) runtime::yield_viewer_events();
  }
  rs.Close();
  runtime::yield_viewer_events();
}

}  // namespace

void read_epsg_projected_systems(EpsgDatasetReader& reader, EpsgDefinitionTables& t) {
  read_systems(reader, t);
  resolve_datums(reader, t);
  read_methods(reader, t);
  read_parameters(reader, t);
}

}  // namespace qelgrid::projections
