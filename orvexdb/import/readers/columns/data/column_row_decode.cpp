// The row decode: each mapped column's value, times its scale, into the field its code
// names. Columns apply in column order, so a later column writing the same field wins.
#include "db/null_values.h"
#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/reading_value_limits.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/data/column_dates.h"
#include "import/readers/columns/data/column_row_state.h"
#include "import/readers/columns/data/numeric_field.h"
#include "import/readers/columns/mapping/column_field_codes.h"
#include "processing/processing_state.h"
#include "util/numbers/locale_numbers.h"

#include "base/text.h"

#include <cmath>
#include <limits>
#include <string>

namespace orvex::import {

namespace {

// Field codes of the code table.
constexpr int32_t kMx = 1, kTotalChargeability = 2, kResistivity = 3, kSelfPotential = 4,
                  kCurrent = 5, kCycles = 6, kPrimaryVoltage = 7, kSd = 8, kContactResistance = 9;
constexpr int32_t kArrayType = 50, kDipole = 51, kMxWidth = 53, kMxStart = 54, kDate = 55,
                  kTime = 56, kPlotPoint = 57, kNLevel = 58, kUseData = 59, kUseRes = 60,
                  kUseIp = 61, kResistivityError = 62, kMxError = 63;
constexpr int32_t kFirstWidth = 64, kLastWidth = 127, kFirstWindowValue = 128;
constexpr int32_t kFirstSmartem = 247, kLastSmartem = 251;
// A decay value at or above this already holds a measured value.
constexpr float kDecayValueSet = -9990.0f;

constexpr std::string_view kNotFinite = "which is not a finite number once scaled";

// One column's text of the row, parsed. A value that is not finite where it is kept (a
// product that overflows, 1e308 as a single) refuses the row: it is never stored.
struct Cell {
  int32_t column = 0;
  std::string_view text;
  bool missing = true;
  double v = db::kNullValue;
  double s = 1;
  double vs() const {
    refuse_unreadable();
    return kept(v * s);
  }
  // Text that holds digits but reads as no number ("12,5" in a file of decimal points, a
  // value run into its unit) is a value the file meant, not a missing one: the row is
  // refused naming it, rather than stored without it or refused for another column.
  void refuse_unreadable() const {
    if (missing && unreadable_number(text)) refuse_row_value(column, text, "which is not a number");
  }
  double kept(double x) const {
    if (!db::storable_double(x)) refuse_row_value(column, text, kNotFinite);
    return x;
  }
  float single(double x) const {
    if (!db::storable_single(x)) refuse_row_value(column, text, kNotFinite);
    return static_cast<float>(x);
  }
};

void ensure_decay_windows(int32_t n) {
  db::DecayMatrix& decay = db::current_reading().ReadingData;
  if (decay.windows() < n) decay.resize(n);
}

void ensure_window_lists(processing::TimeWindowSet& set) {
  const auto n = static_cast<std::size_t>(std::max(set.NumWindows, 0));
  if (set.Windows.size() < n) set.Windows.resize(n, 0.0f);
  if (set.Widths.size() < n) set.Widths.resize(n, 0.0f);
}

void set_window_values(int32_t window, float value) {
  ensure_decay_windows(window);
  db::DecayMatrix& decay = db::current_reading().ReadingData;
  for (int row = 4; row <= 6; ++row) decay.at(row, window) = value;
}

// A chargeability of a single-window set also fills that window, unless it holds a value.
void fill_single_window(const Cell& c, double value) {
  if (processing::current_window_set().NumWindows != 1) return;
  ensure_decay_windows(1);
  if (db::current_reading().ReadingData.at(4, 1) < kDecayValueSet)
    set_window_values(1, c.single(value));
}

bool rejects(const Cell& c) {
  const std::string upper = kestrine::base::ascii_upper(kestrine::base::trim_white(c.text));
  if (upper == "REJECT" || upper == "NO") return true;
  return !c.missing && c.v == double(import_options().import_skip_is_one);
}

ImportElectrode& electrode_of(int32_t code) {
  ImportState& s = import_state();
  switch (code / 10) {
    case 1:
      return s.import_tx_dipole.ElectrodeA;
    case 2:
      return s.import_tx_dipole.ElectrodeB;
    case 3:
      return s.import_rx_dipole.ElectrodeA;
    default:
      return s.import_rx_dipole.ElectrodeB;
  }
}

void apply_electrode(int32_t code, const Cell& c) {
  ImportElectrode& e = electrode_of(code);
  switch (code % 10) {
    case 0:
      e.Line = std::string(kestrine::base::trim_white(c.text));
      break;
    case 1:
      e.Station = c.vs();
      break;
    case 2:
      e.X = c.vs();
      break;
    case 3:
      e.Y = c.vs();
      break;
    case 4:
      e.Z = c.vs();
      break;
    case 5:
      e.MapX = c.vs();
      break;
    case 6:
      e.MapY = c.vs();
      break;
    case 7:
      e.Orientation = std::string(kestrine::base::trim_white(c.text));
      break;
    case 8:
      e.Depth = c.vs();
      break;
    default:
      break;  // 19, 29, 39, 49: unassigned
  }
}

double measured(const Cell& c) {
  c.refuse_unreadable();
  return c.missing ? db::kNullData : c.vs();
}

// A date value no whole day number holds is no date (and would not convert when the
// date is shown): the row is refused rather than stored.
void kept_date(const Cell& c, double date) {
  if (!db::storable_date(date)) refuse_row_value(c.column, c.text, "which is not a date");
}

void apply_csem(int32_t code, const Cell& c) {
  db::ReadingWithTexts& r = db::current_reading();
  const auto f = [&](double fallback) { return c.missing ? fallback : c.vs(); };
  const auto single = [&](double value) { return c.single(value); };
  if (code <= 131) {
    r.CSEMComponentValues[code - 128][0] = measured(c);
    return;
  }
  if (code <= 135) {
    r.CSEMComponentValues[code - 132][1] = measured(c);
    return;
  }
  switch (code) {
    case 136:
      r.TxLoopElevation = single(measured(c));
      break;
    case 137:
      r.TxLoopAzimuth = single(measured(c));
      break;
    case 138:
      r.TxLoopPitch = single(measured(c));
      break;
    case 139:
      r.TxLoopRoll = single(measured(c));
      break;
    case 140:
      r.RxElevation = single(measured(c));
      break;
    case 141:
      r.RxAzimuth = single(measured(c));
      break;
    case 142:
      r.RxPitch = single(measured(c));
      break;
    case 143:
      r.RxRoll = single(measured(c));
      break;
    case 144:
      r.TxFourierCoefficientReal = single(f(1));
      break;
    case 145:
      r.TxFourierCoefficientImag = single(f(1));
      break;
    case 146:
      r.UNIXTime = f(-1);
      break;
    default:
      break;  // 147 and above carry nothing in a CSEM reading
  }
}

void apply_smartem(int32_t code, const Cell& c) {
  db::ReadingWithTexts& r = db::current_reading();
  const auto whole = [&] { return c.missing ? 0 : util::whole_long(c.v); };
  switch (code) {
    case 247:
      r.Rdng = whole();
      break;
    case 248:
      r.ProjectText = std::string(c.text);
      break;
    case 249:
      r.Adc = whole();
      break;
    case 250:
      r.Nadc = whole();
      break;
    default:
      r.SamplesPerSecond = c.missing ? 0.0f : c.single(c.v);
      break;
  }
}

// A window value with decimation d: window j is the mean of the present values of the
// window columns (j-1)d+1 to jd, each read at its own position, so the columns after the
// window block keep theirs. Only the first column of a group writes the window.
void apply_decimated_window(int32_t code, int32_t first_window, int32_t d, const Cell& c) {
  const ColumnMapping& m = import_state().column_mapping;
  const int32_t column_number = code - (kFirstWindowValue - 1) - first_window;
  if (column_number < 1 || (column_number - 1) % d != 0) return;
  const int32_t window = (column_number - 1) / d + 1;
  if (window > processing::current_window_set().NumWindows) return;
  double sum = 0;
  int32_t count = 0;
  for (int32_t k = 0; k < d; ++k) {
    const int32_t member = code + k;
    if (member > kColumnSlots) break;
    const int32_t column = m.field_code_column[std::size_t(member)];
    if (column < 1) continue;
    bool missing = true;
    double v = 0;
    parse_numeric_field(column_text(column), missing, v);
    if (missing) continue;
    sum += v;
    ++count;
  }
  set_window_values(window, count == 0 ? float(db::kNullCoord) : c.single(sum / count * c.s));
}

void apply_window_value(int32_t code, const Cell& c) {
  const ImportOptions& o = import_options();
  const int32_t first = import_state().column_mapping.first_window_number;
  if (o.import_decimation >= 2) {
    apply_decimated_window(code, first, o.import_decimation, c);
    return;
  }
  const int32_t window = code - (kFirstWindowValue - 1) - first;
  if (window < 1 || window > processing::current_window_set().NumWindows) return;
  set_window_values(window, c.missing ? float(db::kNullCoord) : c.single(c.vs()));
}

void apply_code(int32_t code, const Cell& c, ColumnRowState& row, int32_t& status,
                const ReadingClock& now) {
  db::ReadingWithTexts& r = db::current_reading();
  ImportOptions& o = import_options();
  processing::TimeWindowSet& windows = processing::current_window_set();
  const bool csem = r.SurveyType == db::SurveyType::Csem;
  if (code == field_code::kFirstWindowDelay) {
    // Only beside widths of the row: a set given by the header or picked for the import
    // keeps its own delay.
    if (c.missing || csem || !window_widths_mapped()) return;
    windows.FirstDelay = c.single(c.vs());
    row.windows_given = true;
    return;
  }
  if (code >= 10 && code <= 48) {
    apply_electrode(code, c);
    return;
  }
  switch (code) {
    case kMx:
      r.Mx = measured(c);
      if (!c.missing) fill_single_window(c, r.Mx);
      return;
    case kTotalChargeability:
      r.TotalChargeability = measured(c);
      if (!c.missing) fill_single_window(c, r.TotalChargeability);
      if (r.Mx == db::kNullData) r.Mx = r.TotalChargeability;
      return;
    case kResistivity:
      r.ApparentResistivity = measured(c);
      return;
    case kSelfPotential:
      r.SelfPotential = measured(c);
      return;
    case kCurrent:
      c.refuse_unreadable();
      // A missing current was not measured, as one of 0: the geometry set-up keeps the
      // file's resistivity and Vp and puts no current in its place.
      r.TransmitterCurrent = c.missing
                                 ? float(db::kNullData)
                                 : c.single(std::fabs(c.v) * c.s * double(o.import_current_scale));
      // The magnitude is stored; the summary counts the currents whose sign it dropped.
      import_state().reasons.set(ImportReason::CurrentSignDropped, !c.missing && c.v < 0);
      return;
    case kCycles:
      r.RepeatCount = c.missing ? 1 : util::whole_long(c.vs());
      return;
    case kPrimaryVoltage:
      c.refuse_unreadable();
      // The factor is held in single precision, and so is the product.
      r.PrimaryVoltage =
          c.missing ? db::kNullData : c.kept(double(c.single(c.vs()) * o.import_vp_scale));
      return;
    case kSd:
      r.SD = measured(c);
      return;
    case kContactResistance:
      r.ContactResistance = measured(c);
      return;
    case kArrayType: {
      const int32_t given = o.import_survey_type;
      r.SurveyType =
          given != 0 ? given : db::array_type_code_any_case(kestrine::base::trim_white(c.text));
      r.ArrayTypeName = db::array_type_name(r.SurveyType);
      o.import_array_name = r.ArrayTypeName;
      return;
    }
    case kDipole:
      if (!c.missing) r.Dipole = c.single(c.vs());
      return;
    case kMxWidth:
      if (c.missing) return;
      r.MxEnd = c.single(c.vs());
      row.mx_width = r.MxEnd;
      row.windows_given = true;
      return;
    case kMxStart:
      if (c.missing) return;
      if (csem) {
        r.CSEMFrequency = c.single(c.vs());
      } else if (code_mapped(kMxWidth)) {
        r.MxStart = c.single(c.vs());
        windows.FirstDelay = r.MxStart;
        row.windows_given = true;
      }
      return;
    case kDate:
      apply_date_column(c.column, c.text, c.missing, c.v, c.s, status, now);
      kept_date(c, r.ReadingDateTime);
      return;
    case kTime:
      apply_time_column(c.text, c.s);
      kept_date(c, r.ReadingDateTime);
      return;
    case kPlotPoint:
      if (!c.missing) r.PlotPoint = c.vs();
      return;
    case kNLevel:
      if (!c.missing) r.NLevel = c.vs();
      return;
    case kUseData:
      if (!c.missing && c.v == double(o.import_skip_is_one)) r.UseReading = 0;
      return;
    case kUseRes:
      row.use_res_from_column = !rejects(c);
      if (rejects(c)) r.UseRes = 0;
      return;
    case kUseIp:
      if (rejects(c)) r.UseIP = 0;
      return;
    case kResistivityError:
      r.ApparentResistivityError = measured(c);
      return;
    case kMxError:
      r.MxError = measured(c);
      return;
    default:
      break;
  }
  if (code >= kFirstWidth && code <= kLastWidth) {
    const int32_t window =
        code - (kFirstWidth - 1) - import_state().column_mapping.first_window_number;
    if (c.missing || window < 1 || window > windows.NumWindows) return;
    ensure_window_lists(windows);
    windows.Widths[std::size_t(window - 1)] = c.single(c.vs());
    row.windows_given = true;
    return;
  }
  if (code < kFirstWindowValue) return;  // 52 and other unassigned codes
  if (import_state().column_header_flags.smartem24_file && code >= kFirstSmartem &&
      code <= kLastSmartem) {
    apply_smartem(code, c);
    return;
  }
  if (csem) {
    apply_csem(code, c);
    return;
  }
  apply_window_value(code, c);
}

}  // namespace

std::string_view column_text(int32_t column) {
  return import_state().column_mapping.column_samples.at(std::size_t(column));
}

void refuse_row_value(int32_t column, std::string_view text, std::string_view why) {
  const ColumnMapping& m = import_state().column_mapping;
  std::string reason;
  if (column > 0 && column <= kColumnSlots)
    reason = "column " + std::to_string(column) + " (" + m.column_names[std::size_t(column)] +
             ") holds ";
  reason += std::string(kestrine::base::trim_white(text)) + ", " + std::string(why);
  throw RowRefused{std::move(reason)};
}

bool window_widths_mapped() {
  return field_code::window_widths_mapped(import_state().column_mapping);
}

void decode_column_row(ColumnRowState& row, int32_t& status, const ReadingClock& now) {
  const ColumnMapping& m = import_state().column_mapping;
  int32_t position = 0;
  for (int32_t i = 1; i <= m.column_count; ++i) {
    // The position advances for every column, an ignored one too.
    ++position;
    row.column = i;
    const int32_t code = m.column_field_code.at(std::size_t(i));
    if (code < 1) continue;
    Cell c;
    c.column = i;
    c.text = column_text(position);
    parse_numeric_field(c.text, c.missing, c.v);
    c.s = m.column_scale.at(std::size_t(i));
    apply_code(code, c, row, status, now);
  }
  // The width column gives the Mx window's width; the reading keeps its end.
  if (row.mx_width) {
    db::ReadingWithTexts& r = db::current_reading();
    r.MxEnd = r.MxStart + *row.mx_width;
  }
}

}  // namespace orvex::import
