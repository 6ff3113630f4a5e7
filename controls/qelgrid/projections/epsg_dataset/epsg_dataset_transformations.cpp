// The datum transformations of the dataset that carry Helmert parameters, kept in
// metres, arc-seconds and parts per million with coordinate-frame rotations.
#include "qelgrid/projections/epsg_dataset/epsg_dataset_fields.h"
#include "qelgrid/projections/epsg_dataset/epsg_dataset_steps.h"
#include "qelgrid/projections/epsg_dataset/epsg_unit_conversion.h"

#include "qelgrid/runtime/viewer_event_pump.h"

#include <array>
#include <optional>

namespace qelgrid::projections {

namespace {

using kestrine::dao::Recordset;

// Parameter 8666 is a geoid or grid file: what follows it is not a Helmert set.
constexpr int32_t kGridFileParameter = 8666;
constexpr int32_t kLeastHelmertParameters = 3;

enum class HelmertKind { Translation, Rotation, Scale, Ordinate };

struct TransformationParameter {
  int32_t code;
  double EpsgTransformation::*field;
  HelmertKind kind;
};

constexpr std::array<TransformationParameter, 10> kTransformationParameters{{
    {8605, &EpsgTransformation::x_translation, HelmertKind::Translation},
    {8606, &EpsgTransformation::y_translation, HelmertKind::Translation},
    {8607, &EpsgTransformation::z_translation, HelmertKind::Translation},
    {8608, &EpsgTransformation::x_rotation, HelmertKind::Rotation},
    {8609, &EpsgTransformation::y_rotation, HelmertKind::Rotation},
    {8610, &EpsgTransformation::z_rotation, HelmertKind::Rotation},
    {8611, &EpsgTransformation::scale_difference, HelmertKind::Scale},
    {8617, &EpsgTransformation::ordinate_1, HelmertKind::Ordinate},
    {8618, &EpsgTransformation::ordinate_2, HelmertKind::Ordinate},
    {8667, &EpsgTransformation::ordinate_3, HelmertKind::Ordinate},
}};

const TransformationParameter* transformation_parameter(int32_t code) {
  for (const TransformationParameter& p : kTransformationParameters)
    if (p.code == code) return &p;
  return nullptr;
}

std::optional<double> converted(const EpsgDefinitionTables& t, HelmertKind kind, double value,
                                int32_t unit) {
  switch (kind) {
    case HelmertKind::Translation:
    case HelmertKind::Ordinate:
      return metres_of(t, value, unit);
    case HelmertKind::Rotation:
      return arc_seconds_of(t, value, unit);
    case HelmertKind::Scale:
      return ppm_of(value, unit);
  }
  return std::nullopt;
}

// The CRS's name, left empty when the dataset does not hold the CRS.
std::string crs_name(EpsgDatasetReader& reader, Recordset& names, int32_t code) {
  if (!reader.find_first(names, crs_code_search(code))) return {};
  return field_as_string(names.Fields("COORD_REF_SYS_NAME"));
}

// Reads the operation's parameters into r; true when they make a usable Helmert set.
bool read_helmert_parameters(EpsgDatasetReader& reader, Recordset& params,
                             const EpsgDefinitionTables& t, EpsgTransformation& r) {
  for (const TransformationParameter& p : kTransformationParameters) r.*(p.field) = kNullEpsgDouble;
  int32_t helmert = 0;
  bool units_known = true;
  const EpsgSearch search = operation_search(r.coord_op_code, r.coord_op_method_code);
  for (bool found = reader.find_first(params, search); found;
       found = reader.find_next(params, search)) {
    const int32_t code = field_as_long(params.Fields("PARAMETER_CODE"));
    if (code == kGridFileParameter || !params.Fields("PARAM_VALUE_FILE_REF").is_null()) break;
    const double value = field_as_double(params.Fields("PARAMETER_VALUE"));
    if (is_null_epsg_double(value)) continue;
    const TransformationParameter* p = transformation_parameter(code);
    if (!p) continue;
    const std::optional<double> v =
        converted(t, p->kind, value, field_as_long(params.Fields("UOM_CODE")));
    // A value whose unit is unknown cannot be given in the tables' units: the
    // transformation is not kept rather than kept with a wrong shift.
    if (!v) units_known = false;
    r.*(p->field) = v.value_or(kNullEpsgDouble);
    if (p->kind != HelmertKind::Ordinate) ++helmert;
  }
  if (is_position_vector_method(r.coord_op_method_code))
    for (double* rotation : {&r.x_rotation, &r.y_rotation, &r.z_rotation})
      if (!is_null_epsg_double(*rotation)) *rotation = -*rotation;
  return units_known && helmert >= kLeastHelmertParameters;
}

}  // namespace

void read_epsg_transformations(EpsgDatasetReader& reader, EpsgDefinitionTables& t) {
  int32_t rows = 0;
  Recordset rs = reader.open_table(
      "SELECT * FROM [Coordinate_Operation] INNER JOIN [Coordinate_Operation Method] ON "
      "[Coordinate_Operation].COORD_OP_METHOD_CODE = [Coordinate_Operation "
      "Method].COORD_OP_METHOD_CODE  WHERE SOURCE_CRS_CODE>0 AND TARGET_CRS_CODE>0 AND "
      "[Coordinate_Operation].COORD_OP_METHOD_CODE>0 AND COORD_OP_TYPE = \"transformation\" "
      "ORDER BY SOURCE_CRS_CODE,[Coordinate_Operation].COORD_OP_METHOD_CODE DESC",
      rows);
  size_epsg_table(t.transformations, rows);
  Recordset names =
      reader.open("SELECT * FROM [Coordinate Reference System] ORDER BY COORD_REF_SYS_CODE");
  Recordset params = reader.open("SELECT * FROM [Coordinate_Operation Parameter Value]");
  int32_t kept = 0;
  for (; !rs.IsEOF() && kept < rows; rs.MoveNext()) {
    // Each row starts from an empty record, so a row not kept leaves nothing behind.
    EpsgTransformation r;
    r.coord_op_code = field_as_long(rs.Fields("COORD_OP_CODE"));
    r.coord_op_name = field_as_string(rs.Fields("COORD_OP_NAME"));
    r.remarks = field_as_string(rs.Fields("Coordinate_Operation.REMARKS"));
    r.coord_op_method_code = field_as_long(rs.Fields("Coordinate_Operation.COORD_OP_METHOD_CODE"));
    r.coord_op_method_name = field_as_string(rs.Fields("COORD_OP_METHOD_NAME"));
    r.reverse_op = field_as_boolean(rs.Fields("REVERSE_OP"));
    r.source_crs_code = field_as_long(rs.Fields("SOURCE_CRS_CODE"));
    r.source_crs_name = crs_name(reader, names, r.source_crs_code);
    r.target_crs_code = field_as_long(rs.Fields("TARGET_CRS_CODE"));
    r.target_crs_name = crs_name(reader, names, r.target_crs_code);
    if (!read_helmert_parameters(reader, params, t, r)) continue;
    r.usable = -1;
    t.transformations.records[static_cast<size_t>(++kept)] = std::move(r);
  }
  t.transformations.count = kept;
  t.transformations.records.resize(static_cast<size_t>(kept) + 1);
  rs.Close();
  params.Close();
  names.Close();
  runtime::yield_viewer_events();
}

}  // namespace qelgrid::projections
