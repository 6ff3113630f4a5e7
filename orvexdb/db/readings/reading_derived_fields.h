// Fields of a reading record that are derived from its row rather than copied: the
// display's rounded pseudodepth and misfits, the stand-ins for Null columns, the dipole
// of TEM and other readings, the window-set name and the electrode identifiers.
#pragma once

#include "db/readings/reading_record.h"

#include "dao/dao.h"

#include <cstdint>
#include <string>

namespace orvex::db {

// The pseudodepth as the display shows it: rounded to 0.1, halves to the even tenth.
double display_pseudo_depth(double column_value);

struct MisfitAndResidual {
  double misfit;
  double residual;
};
// (model - value) / error and model - value when value and model are both above -9990
// and error above 0; otherwise both -9999.
MisfitAndResidual misfit_and_residual(double value, double model, double error);

// Fills PseudoDepth (rounded), the resistivity and Mx misfits and residuals, and clears
// RecordEdited, as the display loader does after copying a row.
void derive_display_fields(ReadingWithTexts& record);

// Column values that stand in for Null: DataMask 0, DetrendMethod and TelluricMethod
// -1, model and error columns -9999.
int32_t data_mask_or_zero(const kestrine::dao::Value& column);
int32_t method_or_minus_one(const kestrine::dao::Value& column);
double value_or_null_data(const kestrine::dao::Value& column);

// The record's Dipole: a TEM reading takes the receiver area, another reading its
// Dipole column, or RxDipole when that is Null.
float record_dipole(bool tem, const kestrine::dao::Value& rx_area,
                    const kestrine::dao::Value& dipole, const kestrine::dao::Value& rx_dipole);

// The name of the stored window set with that ID, or "Unknown" when there is none.
std::string time_windows_name(kestrine::dao::Database& db, int32_t id);

// Electrode identifiers are held as doubles and stored in 32-bit columns; every 32-bit
// value survives the trip. A value outside the 32-bit range is refused.
int32_t electrode_id_column_value(double field);
double electrode_id_field(int32_t column);

}  // namespace orvex::db
