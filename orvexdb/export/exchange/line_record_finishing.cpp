#include "export/exchange/line_record_finishing.h"

#include "base/angles.h"
#include "export/exchange/column_cells.h"
#include "export/exchange/exchange_line.h"
#include "export/exchange/line_data_matrix.h"
#include "export/output_format_code.h"

#include "db/readings/geometric_factor.h"
#include "db/readings/survey_types.h"
#include "processing/decay/chargeability_rules.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_merge.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace orvex::output {

namespace {

constexpr double kPi = kestrine::base::pi_as_stored;
constexpr double kUnset = -99999;
constexpr float kMissing = -9999.0f;

bool frequency_domain(int32_t data_type) {
  return data_type == db::code(db::DataType::FrequencyDomain);
}

void finish_resistivity(LineEntry& r, const LineFinishInputs& in, const OutputOptions& o) {
  const OutputErrorTerms& p = o.errors;
  const bool format11 = o.format_code == code_number(OutputFormatCode::E3dCsem);
  if (r.ResCount < 1 && format11) {
    r.UseReading = r.UseRes = -1;
    return;
  }
  if (r.ResCount < 1 && r.ResNoVoltageCount > 0) {
    // Readings without a voltage keep their place with their other values; their
    // resistivity is missing, not made up from the missing-value marker.
    r.UseRes = 0;
    r.FormedResistivity = r.ApparentResistivityModel = r.ApparentResistivityError = kUnset;
    r.ResZ = r.ResDiff = kUnset;
    return;
  }
  if (r.ResCount < 1) {
    double divisor = 0;
    if (r.TransmitterCurrent > 0 && o.output_flag_values && r.VpCount > 0 &&
        !missing_voltage(r.PrimaryVoltage)) {
      const double k =
          db::calculate_geometric_factor(r.P1X, r.P1Y, r.P1Depth, r.P2X, r.P2Y, r.P2Depth, r.C1X,
                                         r.C1Y, r.C1Depth, r.C2X, r.C2Y, r.C2Depth);
      if (k != 0) divisor = in.indDataType == 2 ? 2 * k / (kPi * kPi) : k / 2 / kPi;
    }
    if (divisor != 0) {
      r.FormedResistivity = std::abs(r.PrimaryVoltage / r.TransmitterCurrent / divisor);
    } else {
      r.UseReading = r.UseRes = 0;
      r.FormedResistivity = r.ApparentResistivityModel = r.ApparentResistivityError = kUnset;
      r.ResZ = r.ResDiff = kUnset;
    }
    return;
  }
  if (o.output_average == 1) r.UseRes = -1;
  r.FormedResistivity /= r.ResCount;
  if (r.ResModelCount < 1) {
    r.ApparentResistivityModel = r.ApparentResistivityError = r.ResZ = r.ResDiff = kUnset;
    return;
  }
  r.ApparentResistivityModel /= r.ResModelCount;
  if (r.ResErrorCount > 0) {
    r.ApparentResistivityError /= r.ResErrorCount;
  } else if (p.res_error_method == 1) {
    r.ApparentResistivityError =
        std::abs(r.FormedResistivity) * p.res_error_percent / 100 + p.res_error_floor;
    r.ResErrorCount = 1;
  } else if (std::abs(r.PrimaryVoltage) > 0) {
    // The voltage error carried over to the resistivity in its own relative size, so the
    // misfit compares like with like.
    const double vp = std::abs(r.PrimaryVoltage);
    r.ApparentResistivityError =
        std::abs(r.FormedResistivity) * (vp * p.vp_error_percent / 100 + p.vp_error_floor) / vp;
    r.ResErrorCount = 1;
  } else {
    r.ApparentResistivityError = kUnset;
  }
  if (r.FormedResistivity > 0 && r.ApparentResistivityModel > 0 && r.ApparentResistivityError > 0) {
    r.ResDiff = r.ApparentResistivityModel - r.FormedResistivity;
    r.ResZ = r.ResDiff / r.ApparentResistivityError;
  } else {
    r.ResZ = r.ResDiff = kUnset;
  }
}

// False when the record is finished without its window table.
bool finish_ip(LineEntry& r, const OutputOptions& o) {
  const OutputErrorTerms& p = o.errors;
  const bool format11 = o.format_code == code_number(OutputFormatCode::E3dCsem);
  if (r.IPCount < 1) {
    if (format11) {
      r.UseIP = -1;
      return true;
    }
    r.UseIP = 0;
    r.Mx = r.MxModel = r.MxError = kUnset;
    r.MxZ = r.MxDiff = -9999;
    // No IP, no window values: every format then writes its missing value there, never
    // the zeros the table started with.
    WindowTable& w = r.window_table;
    for (int32_t i = 1; i <= w.rows(); ++i) {
      w(i, 0) = 0;
      w(i, 1) = w(i, 2) = w(i, 3) = kMissing;
    }
    return false;
  }
  if (o.output_average == 1) r.UseIP = -1;
  r.Mx /= r.IPCount;
  if (r.MxModelCount < 1) {
    r.MxModel = r.MxError = r.MxZ = r.MxDiff = kUnset;
    return true;
  }
  r.MxModel /= r.MxModelCount;
  if (r.MxErrorCount != 0) {
    r.MxError /= r.MxErrorCount;
  } else {
    r.MxError = std::abs(r.Mx) * p.mx_error_percent / 100 + p.mx_error_floor;
    r.MxErrorCount = 1;
  }
  if (r.Mx > -9999 && r.MxModel > -9999 && r.MxError > 0) {
    r.MxDiff = r.MxModel - r.Mx;
    r.MxZ = r.MxDiff / r.MxError;
  } else {
    r.MxZ = r.MxDiff = kUnset;
  }
  return true;
}

void finish_frequency_windows(LineEntry& r, const LineFinishInputs& in, const OutputOptions& o) {
  WindowTable& w = r.window_table;
  const int32_t n = std::min(processing::current_window_set().NumWindows, w.rows());
  for (int32_t i = 1; i <= n; ++i) {
    const float count = w(i, 0);
    if (count > 0) {
      w(i, 1) /= count;
      w(i, 2) /= count;
      w(i, 3) = w(i, 3) > 0 ? w(i, 3) / count : kMissing;
    } else {
      w(i, 1) = w(i, 2) = w(i, 3) = kMissing;
    }
  }
  if (n < 1) return;
  const processing::Decoupling d = line_decoupling(in.sets.numWin, o.decoupling_method);
  const int32_t r1 = in.sets.r1, r2 = in.sets.r2, r3 = in.sets.r3;
  w(1, 0) = 1;
  if (std::max({r1, r2, r3}) > n || std::min({r1, r2, r3}) < 1) {
    // The set has too few windows for the harmonics: nothing to decouple from.
    w(1, 1) = w(1, 2) = w(1, 3) = kMissing;
  } else {
    for (int32_t c : {1, 2}) w(1, c) = static_cast<float>(d(w(r1, c), w(r2, c), w(r3, c)));
    if (w(r1, 3) > 0 && w(r2, 3) > 0 && w(r3, 3) > 0) {
      w(1, 3) = static_cast<float>(d(w(r1, 3), w(r2, 3), w(r3, 3)));
    } else {
      w(1, 3) = kMissing;
    }
  }
  if (o.averaging_method != 1) return;
  for (int32_t i = 1; i <= n; ++i) {
    if (!(w(i, 0) > 0)) continue;
    const double a = w(i, 1), phase = w(i, 2);
    w(i, 1) = static_cast<float>(a * std::cos(phase / 1000));
    w(i, 2) = static_cast<float>(a * std::sin(phase / 1000));
  }
}

void finish_time_windows(LineEntry& r, const OutputOptions& o) {
  if (r.Mx < 0 && o.positive_mx_only == 1 && !o.output_average && !o.output_flag_values)
    r.UseIP = 0;
  WindowTable& w = r.window_table;
  const int32_t n = std::min(processing::current_window_set().NumWindows, w.rows());
  for (int32_t i = 1; i <= n; ++i) w(i, 1) = w(i, 0) > 0 ? w(i, 1) / w(i, 0) : kMissing;
}

bool worth_writing(const LineDataMatrix& m, const LineFinishInputs& in) {
  int32_t with_res = 0, with_ip = 0;
  for (int32_t k = 1; k <= m.line_entry_count; ++k) {
    const LineEntry& r = m.line_entries[static_cast<std::size_t>(k)];
    if (r.VpCount <= 0) continue;
    if (r.ResCount > 0) ++with_res;
    if (r.IPCount > 0) ++with_ip;
  }
  if (with_res == 0 && with_ip == 0) return false;
  return !(in.resistivity_only && with_res == 0);
}

}  // namespace

processing::Decoupling line_decoupling(int32_t numWin, int32_t decoupling_method) {
  // Three merged base frequencies stand for the first, third and fifth harmonic of one.
  if (numWin == 3) return {2.666667, 2, 0.3333333};
  return processing::decoupling_coefficients(decoupling_method);
}

LineWindowSets prepare_line_window_sets(kestrine::dao::Recordset& selection,
                                        kestrine::dao::Recordset& window_sets, int32_t data_type,
                                        int32_t survey_type, const OutputOptions& o) {
  LineWindowSets s;
  if (!frequency_domain(data_type) || survey_type == db::code(db::SurveyType::Rip)) return s;
  if (o.merged_cr_data != 1) return s;
  std::vector<int32_t> ids;
  if (!(selection.IsEOF() && selection.IsBOF())) {
    for (selection.MoveFirst(); !selection.IsEOF(); selection.MoveNext()) {
      const kestrine::dao::Value v = selection.Fields("TimeWindows").value();
      if (v.is_null()) continue;
      const int32_t id = v.as_long();
      const auto at = std::lower_bound(ids.begin(), ids.end(), id);
      if (at == ids.end() || *at != id) ids.insert(at, id);
    }
  }
  if (ids.size() != 3) return s;
  s.numWin = 3;
  processing::merge_time_windows(3, ids, s.r1, s.r2, s.r3, window_sets);
  return s;
}

bool finish_line_records(LineDataMatrix& m, const LineFinishInputs& in, const OutputOptions& o) {
  if (!o.output_flag_values && !worth_writing(m, in)) return false;
  for (int32_t k = 1; k <= m.line_entry_count; ++k) {
    LineEntry& r = m.line_entries[static_cast<std::size_t>(k)];
    if (o.output_average == 1) r.UseReading = r.UseRes = r.UseIP = 0;
    if (r.CRxCount > 0) r.ContactResistance /= r.CRxCount;
    if (r.CurrentCount > 0) r.TransmitterCurrent /= static_cast<float>(r.CurrentCount);
    if (!(r.VpCount > 0 || o.format_code == code_number(OutputFormatCode::E3dCsem))) continue;
    if (r.VpCount > 0) {
      const double n = r.VpCount;
      const int32_t voltages = r.VpCount - r.MissingVpCount;
      r.PrimaryVoltage = voltages > 0 ? r.PrimaryVoltage / voltages : kMissing;
      r.SelfPotential /= n;
      r.SD /= n;
      r.TelluricAmplitude /= n;
      r.RateOfDecay /= n;
      r.AreaOfDecay /= n;
      r.Tau = static_cast<float>(r.Tau / n);
    }
    if (o.output_average == 1) r.UseReading = -1;
    finish_resistivity(r, in, o);
    if (!finish_ip(r, o)) continue;
    if (frequency_domain(in.data_type)) {
      finish_frequency_windows(r, in, o);
    } else {
      finish_time_windows(r, o);
    }
  }
  return true;
}

void count_unwritten_line(LeftOutTally& tally, const LineDataMatrix& m) {
  tally.left_out(LeftOutItems::Data, kLeftLineWithoutValues, m.line_entry_count);
}

void count_line_missing(LeftOutTally& tally, const LineDataMatrix& m, const OutputOptions& o,
                        const LineMissingRules& rules) {
  const DecayCellRules shown{rules.column_text && o.positive_mx_only == 1,
                             o.output_flag_values != 0, false};
  for (int32_t k = 1; k <= m.line_entry_count; ++k) {
    const LineEntry& r = m.line_entries[static_cast<std::size_t>(k)];
    if (rules.column_text && o.output_average != 0 && r.UseReading == 0) {
      tally.left_out(LeftOutItems::Data, kLeftNotInUse);
      continue;
    }
    if (r.VpCount <= 0) continue;
    if (!(r.FormedResistivity > -9990))
      tally.written_missing(LeftOutItems::Data, kLeftWithoutResistivity);
    if (!rules.has_mx || decay_windows_written(static_cast<float>(r.Mx), shown)) continue;
    tally.written_missing(LeftOutItems::IpData,
                          r.Mx > -9999 ? kLeftMxNotPositive : kLeftWithoutChargeability);
  }
}

namespace {

LeftOutTally& line_tally(const ExchangeLine& line) {
  if (line.left_out == nullptr) throw std::logic_error("the line has no tally to count into");
  return *line.left_out;
}

}  // namespace

void count_column_text_line(const ExchangeLine& line) {
  const ExchangeRunValues& run = *line.run;
  count_line_missing(line_tally(line), line.data(), run.options,
                     {.column_text = true,
                      .has_mx = !run.resistivity_only && run.survey_type != db::SurveyType::Csem});
}

void count_value_line(const ExchangeLine& line) {
  const ExchangeRunValues& run = *line.run;
  count_line_missing(
      line_tally(line), line.data(), run.options,
      {.column_text = false, .has_mx = !run.resistivity_only && !frequency_domain(run.data_type)});
}

}  // namespace orvex::output
