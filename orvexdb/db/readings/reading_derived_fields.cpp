#include "db/readings/reading_derived_fields.h"

#include "db/null_values.h"
#include "util/numbers/locale_numbers.h"

#include "dao/layer_state.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace orvex::db {

double display_pseudo_depth(double column_value) {
  return util::round_half_even(column_value * 10.0) / 10.0;
}

MisfitAndResidual misfit_and_residual(double value, double model, double error) {
  if (value > -9990 && model > -9990 && error > 0) return {(model - value) / error, model - value};
  return {kNullData, kNullData};
}

void derive_display_fields(ReadingWithTexts& record) {
  record.PseudoDepth = display_pseudo_depth(record.PseudoDepth);
  const MisfitAndResidual res = misfit_and_residual(
      record.ApparentResistivity, record.ApparentResistivityModel, record.ApparentResistivityError);
  record.ResistivityMisfit = res.misfit;
  record.ResistivityResidual = res.residual;
  const MisfitAndResidual mx = misfit_and_residual(record.Mx, record.MxModel, record.MxError);
  record.MxMisfit = mx.misfit;
  record.MxResidual = mx.residual;
  record.RecordEdited = 0;
}

int32_t data_mask_or_zero(const kestrine::dao::Value& column) {
  return column.is_null() ? 0 : static_cast<int32_t>(column.as_long());
}

int32_t method_or_minus_one(const kestrine::dao::Value& column) {
  return column.is_null() ? -1 : static_cast<int32_t>(column.as_long());
}

double value_or_null_data(const kestrine::dao::Value& column) {
  return column.is_null() ? kNullData : column.as_double();
}

float record_dipole(bool tem, const kestrine::dao::Value& rx_area,
                    const kestrine::dao::Value& dipole, const kestrine::dao::Value& rx_dipole) {
  const kestrine::dao::Value& source = tem ? rx_area : (dipole.is_null() ? rx_dipole : dipole);
  return source.is_null() ? 0.0f : static_cast<float>(source.as_double());
}

std::string time_windows_name(kestrine::dao::Database& db, int32_t id) {
  const std::string sql = "SELECT Name FROM [Output Time Windows] WHERE ID = ?";
  kestrine::dao::layer_state().current_sql = sql;
  kestrine::dao::Recordset rs =
      db.OpenRecordset(sql, kestrine::dao::RecordsetType::Snapshot, {kestrine::dao::Value(id)});
  if (rs.IsEOF() || rs.Fields(0).is_null()) return "Unknown";
  return rs.Fields(0).value().as_text();
}

int32_t electrode_id_column_value(double field) {
  if (!(field >= std::numeric_limits<int32_t>::min() &&
        field <= std::numeric_limits<int32_t>::max()))
    throw std::overflow_error("Overflow");
  return static_cast<int32_t>(std::nearbyint(field));
}

double electrode_id_field(int32_t column) { return static_cast<double>(column); }

}  // namespace orvex::db
