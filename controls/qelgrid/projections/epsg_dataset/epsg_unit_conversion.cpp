#include "qelgrid/projections/epsg_dataset/epsg_unit_conversion.h"

#include "qelgrid/projections/epsg_dataset/epsg_dataset_fields.h"
#include "qelgrid/projections/epsg_dataset/epsg_position_lookups.h"

#include <array>
#include <cmath>
#include <numbers>

namespace qelgrid::projections {

namespace {

// A factor read from the dataset that can convert: present and positive.
bool usable_factor(double b, double c) {
  return !is_null_epsg_double(b) && !is_null_epsg_double(c) && b > 0 && c > 0 &&
         std::isfinite(b / c);
}

std::optional<double> radians_per(const EpsgDefinitionTables& t, int32_t code) {
  const int32_t p = find_angle_unit_by_code(t, code);
  if (p <= 0) return std::nullopt;
  const EpsgAngleUnit& u = t.angle_units.records[static_cast<size_t>(p)];
  if (!usable_factor(u.factor_b, u.factor_c)) return std::nullopt;
  return u.factor_b / u.factor_c;
}

// Radians of the target unit as the dataset gives them, so that a value already in it
// comes through unchanged; the exact figure when the table lacks the unit.
double radians_of_target(const EpsgDefinitionTables& t, int32_t target_code, double exact) {
  return radians_per(t, target_code).value_or(exact);
}

}  // namespace

double sexagesimal_dms_degrees(double packed) {
  // Whole minutes and seconds are read with a small tolerance: 46.3 is stored as
  // 46.29999..., which must still give 30 minutes.
  constexpr double kDigitTolerance = 1e-8;
  const double a = std::fabs(packed);
  const double degrees = std::floor(a + kDigitTolerance);
  const double minutes_and_seconds = (a - degrees) * 100;
  const double minutes = std::floor(minutes_and_seconds + kDigitTolerance);
  const double seconds = std::max(0.0, (minutes_and_seconds - minutes) * 100);
  const double value = degrees + minutes / 60 + seconds / 3600;
  return packed < 0 ? -value : value;
}

std::optional<double> metres_of(const EpsgDefinitionTables& t, double value, int32_t uom_code) {
  if (uom_code == kEpsgMetre) return value;
  const int32_t p = find_length_unit_by_code(t, uom_code);
  if (p <= 0) return std::nullopt;
  const EpsgLengthUnit& u = t.length_units.records[static_cast<size_t>(p)];
  if (!usable_factor(u.factor_b, u.factor_c)) return std::nullopt;
  return value * (u.factor_b / u.factor_c);
}

std::optional<double> degrees_of(const EpsgDefinitionTables& t, double value, int32_t uom_code) {
  if (uom_code == kEpsgDegree) return value;
  if (uom_code == kEpsgSexagesimalDms) return sexagesimal_dms_degrees(value);
  const std::optional<double> r = radians_per(t, uom_code);
  if (!r) return std::nullopt;
  return value * *r / radians_of_target(t, kEpsgDegree, std::numbers::pi / 180);
}

std::optional<double> arc_seconds_of(const EpsgDefinitionTables& t, double value,
                                     int32_t uom_code) {
  if (uom_code == kEpsgArcSecond) return value;
  const std::optional<double> r = radians_per(t, uom_code);
  if (!r) return std::nullopt;
  return value * *r / radians_of_target(t, kEpsgArcSecond, std::numbers::pi / 648000);
}

std::optional<double> ppm_of(double value, int32_t uom_code) {
  struct ScaleUnit {
    int32_t code;
    double ppm_per_unit;
  };
  // The dataset's scale units: unity, parts per million, coefficient, parts per billion.
  static constexpr std::array<ScaleUnit, 4> kScaleUnits{
      {{9201, 1e6}, {9202, 1}, {9203, 1e6}, {1028, 1e-3}}};
  for (const ScaleUnit& u : kScaleUnits)
    if (u.code == uom_code) return value * u.ppm_per_unit;
  return std::nullopt;
}

bool is_position_vector_method(int32_t method_code) {
  // Position Vector transformation (geocentric, geog3D, geog2D) and the position-vector
  // forms of Molodensky-Badekas.
  static constexpr std::array<int32_t, 6> kPositionVector{1033, 1037, 9606, 1061, 1062, 1063};
  for (int32_t c : kPositionVector)
    if (c == method_code) return true;
  return false;
}

}  // namespace qelgrid::projections
