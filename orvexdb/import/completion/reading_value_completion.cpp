#include "import/completion/reading_value_completion.h"

#include "db/readings/geometric_factor.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "processing/processing_state.h"
#include "processing/decay/reading_chargeability.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace orvex::import {

namespace {

constexpr double kMissing = -9999;
constexpr int kWorkingRow = 4;

// A value the file did not give: the reset's -9999, a file null (within 0.999 of -99999) or
// an unset one. Any other value, however far below 0, is the file's own.
bool missing(double value) {
  return value == kMissing || std::fabs(value + 99999) <= 0.999 || value <= -1e30;
}

// Half a unit of the last decimal a value read from text holds (0.005 for 0.56), found
// from the value itself so that every reader's values are judged alike; a value of more
// decimals than a single holds is taken at single precision.
double half_last_place(double value) {
  const double size = std::fabs(value);
  double unit = 1;
  for (int decimals = 0; decimals <= 9; ++decimals, unit /= 10)
    if (std::fabs(std::round(value / unit) * unit - value) <= size * 1e-6) return unit / 2;
  return size * 1e-7;
}

// The resistivity formed from Vp, the current and K beside the one the file gives: their
// relative difference when it is beyond what the rounding of the three printed values
// (and of the positions behind K) explains, else 0.
double formed_resistivity_difference(double file_rho, double vp, double current, double formed) {
  if (missing(file_rho) || file_rho == 0 || !(formed > 0)) return 0;
  const double given = std::fabs(file_rho);
  const double rounding = half_last_place(file_rho) / given + half_last_place(vp) / std::fabs(vp) +
                          half_last_place(current) / std::fabs(current) + 1e-4;
  const double difference = std::fabs(given - formed) / formed;
  return difference > rounding * std::max(1.0, given / formed) ? difference : 0;
}

double electrode_term(const db::ReadingWithTexts& r, const ReadingElectrodes& e) {
  if (r.SurveyType != db::SurveyType::Mmr) return db::reading_geometric_factor(e);
  try {
    return db::calc_electrode_pair_term(e.p1.x, e.p1.y, e.p1.depth, e.c1.x, e.c1.y, e.c1.depth);
  } catch (const std::domain_error&) {
    return 0;  // P1 on C1: no usable factor
  }
}

// A current of 0, or one a current column left out (-9999), was not measured. A reading
// whose reader gives no current at all (-99999) is completed as before.
bool current_unmeasured(float current) { return current == 0 || current == float(kMissing); }

void settle_resistivity(db::ReadingWithTexts& r, const ReadingElectrodes& e,
                        ValueCompletion& done) {
  const double g = electrode_term(r, e);
  const double k = db::stored_geometric_factor(g, r.DataType == db::DataType::FrequencyDomain);
  r.GeometricFactor = k;
  if (!(std::fabs(k) > 0)) {
    r.ApparentResistivity = kMissing;
    r.UseRes = 0;
    done.reasons.mark(ImportReason::TwoElectrodesAtOnePlace);
    return;
  }
  const double vp = r.PrimaryVoltage;
  const bool vp_given = vp != 0 && vp != kMissing;
  if (current_unmeasured(r.TransmitterCurrent)) {
    // Nothing can be formed from a current never measured, and none is put in its place:
    // the file's resistivity and Vp stay as read, with the resistivity off.
    r.UseRes = 0;
    if (!vp_given && !(r.ApparentResistivity > 0)) {
      r.UseReading = 0;
      done.reasons.mark(ImportReason::NoCurrentNorVp);
    }
    done.reasons.mark(ImportReason::CurrentZeroOrNone);
    return;
  }
  // The sign of the factor follows the order the electrodes are stored in, so only the
  // file's own value tells a negative resistivity; a missing value is no sign.
  const bool negative = r.ApparentResistivity < 0 && !missing(r.ApparentResistivity);
  if (r.TransmitterCurrent > 0 && vp_given) {
    const double formed = std::fabs(vp / r.TransmitterCurrent / k);
    if (const double difference =
            formed_resistivity_difference(r.ApparentResistivity, vp, r.TransmitterCurrent, formed);
        difference > 0)
      done.reasons.mark_resistivity_difference(difference);
    r.ApparentResistivity = formed;
    done.reasons.set(ImportReason::NegativeResistivity, negative);
    r.UseRes = negative ? 0 : -1;
  } else if (r.ApparentResistivity > 0) {
    // The Vp of the sign the instrument would have measured.
    const auto formed_vp = [&](double current) {
      return db::primary_voltage_from_resistivity(r.ApparentResistivity, current, k, r.SurveyType,
                                                  e.p1, e.p2);
    };
    if (r.TransmitterCurrent > 0) {
      r.PrimaryVoltage = formed_vp(r.TransmitterCurrent);
      done.reasons.mark(ImportReason::VpFromResistivity);
    } else if (!vp_given) {
      r.TransmitterCurrent = 1000;
      r.PrimaryVoltage = formed_vp(1000);
      done.reasons.mark(ImportReason::VpFromResistivity);
    } else {
      r.TransmitterCurrent = static_cast<float>(std::fabs(vp / k / r.ApparentResistivity));
    }
    r.UseRes = -1;
  } else if (!vp_given) {
    r.UseReading = 0;
    r.UseRes = 0;
    r.ApparentResistivity = kMissing;
    done.reasons.mark(ImportReason::NoVpNorResistivity);
  } else {
    r.TransmitterCurrent = 1000;
    r.ApparentResistivity = std::fabs(vp / 1000 / k);
    done.reasons.set(ImportReason::NegativeResistivity, negative);
    r.UseRes = negative ? 0 : -1;
  }
}

// Every decay value of a window whose working value is given, times `factor(window)`.
template <typename Factor>
void scale_windows(db::ReadingWithTexts& r, int32_t count, Factor factor) {
  for (int32_t w = 1; w <= count && w <= r.ReadingData.windows(); ++w) {
    if (!(r.ReadingData.at(kWorkingRow, w) > -9990)) continue;
    const double f = factor(w);
    for (int row = 4; row <= 6; ++row)
      r.ReadingData.at(row, w) = static_cast<float>(r.ReadingData.at(row, w) * f);
  }
}

void scale_summary(db::ReadingWithTexts& r, double factor) {
  if (r.Mx > kMissing) r.Mx *= factor;
  if (r.TotalChargeability > kMissing) r.TotalChargeability *= factor;
}

// A missing Vp (-9999) is not a voltage: scaling by it would shrink every value. A total
// chargeability the file gives beside its windows is in the windows' units: it is scaled
// with them.
void scale_by_vp(db::ReadingWithTexts& r, const processing::TimeWindowSet& set) {
  if (import_options().import_scale_ip_by_vp == 0) return;
  if (r.PrimaryVoltage == 0 || missing(r.PrimaryVoltage)) return;
  const double factor = 1000 / std::fabs(r.PrimaryVoltage);
  if (set.NumWindows < 1) {
    scale_summary(r, factor);
    return;
  }
  scale_windows(r, set.NumWindows, [&](int32_t) { return factor; });
  if (r.TotalChargeability > kMissing && r.DataType != db::DataType::FrequencyDomain)
    r.TotalChargeability *= factor;
}

// Values integrated over a window turned into mV/V; a zero width leaves the reading as
// it was rather than filling it with infinities.
bool convert_to_millivolts(db::ReadingWithTexts& r, const processing::TimeWindowSet& set) {
  if (import_options().import_chargeability_to_mv != 1 ||
      r.DataType == db::DataType::FrequencyDomain)
    return true;
  if (set.NumWindows < 1) {
    const double width = static_cast<double>(set.MxEnd) - set.MxStart;
    if (width == 0) return false;
    scale_summary(r, 1000 / width);
    return true;
  }
  const int32_t count = std::min(set.NumWindows, static_cast<int32_t>(set.Widths.size()));
  for (int32_t w = 1; w <= count && w <= r.ReadingData.windows(); ++w)
    if (r.ReadingData.at(kWorkingRow, w) > -9990 && set.Widths[w - 1] == 0) return false;
  scale_windows(r, count, [&](int32_t w) { return 1000.0 / set.Widths[w - 1]; });
  return true;
}

}  // namespace

ValueCompletion complete_reading_values(db::ReadingWithTexts& reading,
                                        const ReadingElectrodes& electrodes) {
  ValueCompletion result;
  settle_resistivity(reading, electrodes, result);
  processing::TimeWindowSet& set = processing::current_window_set();
  scale_by_vp(reading, set);
  result.unit_conversion_skipped = !convert_to_millivolts(reading, set);
  // The total chargeability the instrument gives is its own, over its own windows: the
  // window set of the import (perhaps one picked for another instrument) never replaces
  // it. Windows turned into mV/V give it afresh, the recalculation the user asked for.
  const bool windows_converted = import_options().import_chargeability_to_mv == 1 &&
                                 set.NumWindows >= 1 && !result.unit_conversion_skipped;
  std::optional<double> file_total;
  if (reading.TotalChargeability > kMissing && !windows_converted &&
      reading.DataType != db::DataType::FrequencyDomain)
    file_total = reading.TotalChargeability;
  set.MxStart = reading.MxStart;
  set.MxEnd = reading.MxEnd;
  processing::calculate_reading_mx(reading);
  if (file_total) reading.TotalChargeability = *file_total;
  return result;
}

}  // namespace orvex::import
