#include "display/readings/display_reading_row.h"

#include "db/readings/geometric_factor.h"
#include "db/null_values.h"
#include "db/readings/survey_types.h"
#include "util/numbers/locale_numbers.h"
#include "db/readings/reading_data_blob.h"
#include "db/readings/reading_row_columns.h"
#include "db/db_helpers.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace orvex::display {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;
using namespace db::reading_columns;

// Column access with the null rules of the display load.
class RowReader {
 public:
  RowReader(Recordset& rs, DisplayRowColumns& columns, bool& repaired)
      : rs_(rs), columns_(columns), repaired_(repaired) {}

  // The value stays valid until the next read of the row.
  const Value& value(const char* column) { return field(column).value_ref(); }
  // A column that files made before the structure upgrade lack reads as Null.
  double later_number(const char* column, double when_null) {
    double v = when_null;
    if (const kestrine::dao::Field* f = columns_.find(rs_, column)) f->read_double(v);
    return v;
  }
  bool later_flag(const char* column) {
    bool v = false;
    if (const kestrine::dao::Field* f = columns_.find(rs_, column)) f->read_bool(v);
    return v;
  }
  bool is_null(const char* column) { return field(column).is_null(); }
  // A column whose Null leaves others unread: false where it is Null.
  bool number_if_set(const char* column, double& out) { return field(column).read_double(out); }

  // A column without a rule of its own: Null is repaired to the neutral value.
  double number(const char* column) {
    double v = db::kNullValue;
    if (!field(column).read_double(v)) repaired_ = true;
    return v;
  }
  int32_t whole(const char* column) {
    int32_t v = static_cast<int32_t>(db::kNullValue);
    if (!field(column).read_long(v)) repaired_ = true;
    return v;
  }
  float single(const char* column) { return static_cast<float>(number(column)); }
  int16_t flag(const char* column) {
    bool v = false;
    if (!field(column).read_bool(v)) repaired_ = true;
    return v ? -1 : 0;
  }
  void text(const char* column, std::string& out) {
    if (!field(column).read_text(out)) {
      repaired_ = true;
      out.clear();
    }
  }
  // A text whose Null reads as empty, with nothing to repair.
  void text_or_empty(const char* column, std::string& out) {
    if (!field(column).read_text(out)) out.clear();
  }

  // A column whose Null has its own value.
  double number_or(const char* column, double when_null) {
    double v = when_null;
    field(column).read_double(v);
    return v;
  }
  int32_t whole_or(const char* column, int32_t when_null) {
    int32_t v = when_null;
    field(column).read_long(v);
    return v;
  }

 private:
  Recordset& rs_;
  DisplayRowColumns& columns_;
  bool& repaired_;

  // A column the row lacks fails as the recordset reports it.
  kestrine::dao::Field field(const char* column) {
    const kestrine::dao::Field* f = columns_.find(rs_, column);
    return f ? *f : rs_.Fields(column);
  }
};

void throw_without_decay(const Value& blob) {
  if (blob.is_null()) throw std::runtime_error("The reading has no decay data (ReadingData)");
}

}  // namespace

void read_display_decay(const Value& blob, db::ReadingValues& r) {
  if (r.NumSamples < 1) return;
  throw_without_decay(blob);
  // A short blob gives what it holds and zero for the rest.
  db::read_reading_data(blob.as_bytes(), r.NumSamples, r.SamplesPerSecond > 0, 0.0f, r.ReadingData);
}

void derive_misfit(double observed, double model, double error, double& difference,
                   double& misfit) {
  if (observed <= -9990 || model <= -9990 || !(error > 0)) {
    difference = db::kNullData;
    misfit = db::kNullData;
    return;
  }
  difference = model - observed;
  misfit = difference / error;
}

const kestrine::dao::Field* DisplayRowColumns::look_up(Recordset& rs, const char* column) {
  if (fields_.empty())
    for (int i = 0, n = rs.FieldCount(); i < n; ++i) fields_.push_back(rs.Fields(i));
  auto found = positions_.find(column);
  if (found == positions_.end()) {
    found = positions_.emplace(column, db::field_index(rs, column)).first;
    if (found->second < 0) absent_.push_back(column);
  }
  return found->second >= 0 ? &fields_[static_cast<size_t>(found->second)] : nullptr;
}

const std::vector<const char*>& display_reading_columns(int32_t survey_type) {
  // CSEM's own columns are read for CSEM readings only.
  static const auto listed = [](bool csem) {
    std::vector<const char*> c = {
        "ReadingID",     "SurveyFileID",   "DataType",        "SurveyType",    "DownholeDataType",
        "Component",     "ReadingChannel", "ReadingSense",    "RepeatCount",   "NumSamples",
        "EMC_nwind",     "DataMask",       "ReadingDateTime", "TxLine",        "Tx2Line",
        "RxLine",        "Rx2Line",        "TxLineNumber",    "Tx2LineNumber", "RxLineNumber",
        "Rx2LineNumber", "TxDipole",       "RxDipole",        "PlotPoint",     "NLevel",
        "PseudoDepth",   "MapPlotPointZ",  "GeometricFactor", "DetrendMethod", "TelluricMethod",
        "DecayEdited",   "ReadingData",    "TimeWindows"};
    for (const auto& f : kFlags) c.push_back(f.column);
    for (const auto& f : kPlotPointCoordinates) c.push_back(f.column);
    for (const auto& f : kSingles) c.push_back(f.column);
    for (const auto& f : kValues)
      if (csem || std::string_view(f.column) != "UNIXTime") c.push_back(f.column);
    for (const auto& f : kStations) c.push_back(f.column);
    for (const auto& f : kElectrodeCoordinates) c.push_back(f.column);
    for (const auto& f : kMapCoordinates) c.push_back(f.column);
    if (csem)
      for (const auto& f : kCsemSingles) c.push_back(f.column);
    return c;
  };
  static const std::vector<const char*> csem = listed(true), other = listed(false);
  return survey_type == db::SurveyType::Csem ? csem : other;
}

db::ReadingWithTexts display_reading_from_row(Recordset& rs, int32_t survey_type,
                                              const util::MxWindow& mx_fallback, bool& repaired) {
  DisplayRowColumns columns;
  return display_reading_from_row(rs, columns, survey_type, mx_fallback, repaired);
}

db::ReadingWithTexts display_reading_from_row(Recordset& rs, DisplayRowColumns& columns,
                                              int32_t survey_type,
                                              const util::MxWindow& mx_fallback, bool& repaired) {
  db::ReadingWithTexts r;
  read_display_reading(rs, columns, survey_type, mx_fallback, repaired, r);
  return r;
}

void read_display_reading(Recordset& rs, DisplayRowColumns& columns, int32_t survey_type,
                          const util::MxWindow& mx_fallback, bool& repaired, db::ReadingValues& r,
                          DecayRead decay) {
  columns.start_row();
  RowReader row(rs, columns, repaired);
  r.ReadingID = row.whole("ReadingID");
  r.SurveyFileID = row.whole("SurveyFileID");
  r.DataType = row.whole("DataType");
  r.SurveyType = row.whole("SurveyType");
  r.DownholeDataType = row.whole_or("DownholeDataType", 0);
  row.text_or_empty("Component", r.Component);
  r.ReadingChannel = row.whole("ReadingChannel");
  r.ReadingSense = row.whole("ReadingSense");
  r.RepeatCount = row.whole("RepeatCount");
  r.NumSamples = row.whole_or("NumSamples", 0);
  r.EMC_nwind = row.whole("EMC_nwind");
  r.UseReading = row.flag("UseReading");
  r.UseRes = row.flag("UseRes");
  r.UseIP = row.flag("UseIP");
  r.DataMask = row.whole_or("DataMask", 0);
  r.ReadingDateTime = row.number_or("ReadingDateTime", 0);
  row.text("TxLine", r.TxLine);
  row.text("Tx2Line", r.Tx2Line);
  row.text("RxLine", r.RxLine);
  row.text("Rx2Line", r.Rx2Line);
  r.TxLineNumber = row.number("TxLineNumber");
  r.Tx2LineNumber = row.number("Tx2LineNumber");
  r.RxLineNumber = row.number("RxLineNumber");
  r.Rx2LineNumber = row.number("Rx2LineNumber");
  r.Gain = row.single("Gain");
  r.TxDipole = static_cast<float>(row.number_or("TxDipole", 0));
  r.RxDipole = static_cast<float>(row.number_or("RxDipole", 0));

  const auto number = [&row](const char* column) { return row.number(column); };
  read_columns(r, kStations, number);
  read_columns(r, kElectrodeCoordinates, number);
  if (!row.is_null("MapC1X")) read_columns(r, kMapCoordinates, number);
  r.PlotPoint = row.number("PlotPoint");
  r.NLevel = row.number("NLevel");
  r.PseudoDepth = util::round_half_even(row.number("PseudoDepth") * 10) / 10;
  if (row.number_if_set("PlotPointX", r.PlotPointX)) r.PlotPointY = row.number("PlotPointY");
  if (row.number_if_set("MapPlotPointX", r.MapPlotPointX))
    r.MapPlotPointY = row.number("MapPlotPointY");
  r.MapPlotPointZ = row.later_number("MapPlotPointZ", 0);
  r.TransmitterCurrent = row.single("TransmitterCurrent");
  if (!row.number_if_set("GeometricFactor", r.GeometricFactor))
    r.GeometricFactor =
        db::calculate_geometric_factor(r.P1X, r.P1Y, r.P1Depth, r.P2X, r.P2Y, r.P2Depth, r.C1X,
                                       r.C1Y, r.C1Depth, r.C2X, r.C2Y, r.C2Depth);
  r.PrimaryVoltage = row.number_or("PrimaryVoltage", db::kNullData);
  r.SelfPotential = row.number("SelfPotential");
  r.ContactResistance = row.number("ContactResistance");
  r.DetrendMethod = row.whole_or("DetrendMethod", -1);
  r.TelluricMethod = row.whole_or("TelluricMethod", -1);
  if (double tau = 0; row.number_if_set("Tau", tau)) {
    r.Tau = static_cast<float>(tau);
    r.TauMultiplier = row.single("TauMultiplier");
    r.TauOffset = row.single("TauOffset");
  } else {
    r.Tau = 0, r.TauMultiplier = 1, r.TauOffset = 0;
  }
  r.TelluricAmplitude = row.number("TelluricAmplitude");
  r.RateOfDecay = row.number("RateOfDecay");
  r.AreaOfDecay = row.number("AreaOfDecay");
  if (survey_type == db::SurveyType::Csem) {
    r.UNIXTime = row.number("UNIXTime");
    read_columns(r, kCsemSingles, [&row](const char* column) { return row.single(column); });
  }
  r.ApparentResistivity = row.number_or("ApparentResistivity", db::kNullData);
  r.TotalChargeability = row.number("TotalChargeability");
  r.SD = row.number("SD");
  r.Mx = row.number_or("Mx", db::kNullData);
  r.SamplesPerSecond = row.single("SamplesPerSecond");
  r.EMC_dt = row.single("EMC_dt");
  r.EMC_ha = row.single("EMC_ha");
  r.EMC_hb = row.single("EMC_hb");
  r.EMC_hc = row.single("EMC_hc");
  r.ApparentResistivityModel = row.number_or("ApparentResistivityModel", db::kNullData);
  r.ApparentResistivityError = row.number_or("ApparentResistivityError", db::kNullData);
  r.MxModel = row.number_or("MxModel", db::kNullData);
  r.MxError = row.number_or("MxError", db::kNullData);
  derive_misfit(r.ApparentResistivity, r.ApparentResistivityModel, r.ApparentResistivityError,
                r.ResistivityResidual, r.ResistivityMisfit);
  derive_misfit(r.Mx, r.MxModel, r.MxError, r.MxResidual, r.MxMisfit);
  r.DecayEdited = row.later_flag("DecayEdited") ? -1 : 0;
  if (decay == DecayRead::WithRow)
    read_display_decay(row.value("ReadingData"), r);
  else if (r.NumSamples >= 1)
    throw_without_decay(row.value("ReadingData"));
  if (survey_type == db::SurveyType::Csem && r.ReadingData.windows() >= 1 &&
      r.SamplesPerSecond <= 0)
    r.ApparentResistivity = r.ReadingData.at(6, 1);
  r.TimeWindows = row.whole("TimeWindows");
  r.MxStart = row.single("MxStart");
  r.MxEnd = row.single("MxEnd");
  if (!(r.MxEnd > r.MxStart)) {
    r.MxStart = mx_fallback.start;
    r.MxEnd = mx_fallback.end;
  }
}

}  // namespace orvex::display
