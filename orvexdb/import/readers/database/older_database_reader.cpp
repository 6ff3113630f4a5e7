#include "import/readers/database/older_database_reader.h"

#include "db/structure/structure_node_row.h"
#include "db/readings/array_types.h"
#include "db/null_values.h"
#include "db/readings/survey_types.h"
#include "db/survey_recordsets.h"
#include "processing/processing_state.h"

#include "dao/layer_state.h"
#include "debuglog/debug_log.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <string>

namespace orvex::import {

namespace {

using kestrine::dao::Value;

// Runs one step; a step that fails leaves its fields as they were.
bool attempt(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (...) {
    return false;
  }
}

// The value of the longest leading part of the text that reads as a number; 0 when
// none does.
double leading_number(std::string_view text) {
  double value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() ? value : 0.0;
}

std::string upper_trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Line type of the reading's line; a line the list lacks is taken as time-domain
// dipole-dipole data, and logged.
void apply_line_row(kestrine::dao::Recordset* lines, const std::string& survey_line,
                    db::ReadingWithTexts& r) {
  r.DataTypeName = "Time Domain";
  r.DataType = db::code(db::DataType::TimeDomain);
  r.SurveyType = db::array_type_code("Dipole-Dipole");
  r.ArrayTypeName = db::array_type_name(r.SurveyType);
  bool found = false;
  attempt([&] {
    kestrine::dao::layer_state().current_sql = "Line = '" + survey_line + "'";
    lines->FindFirst("Line = ?", {Value(survey_line)});
    found = !lines->NoMatch();
  });
  if (!found) {
    kestrine::debuglog::write_debug_log(
        1, "Line " + survey_line + " is not in the line list: taken as Time Domain Dipole-Dipole");
    return;
  }
  attempt([&] {
    if (lines->Fields("DataType").value().as_double() != db::code(db::DataType::TimeDomain)) {
      r.DataTypeName = "Frequency Domain";
      r.DataType = db::code(db::DataType::FrequencyDomain);
    }
  });
  attempt([&] {
    r.SurveyType = db::array_type_code(lines->Fields("ArrayType").value().as_text());
    r.ArrayTypeName = db::array_type_name(r.SurveyType);
  });
}

int32_t find_or_add_line_node(db::SurveyDatabase& survey, const db::ReadingWithTexts& r,
                              int32_t root) {
  if (!survey.structure.open)
    db::open_table_recordset(survey, survey.structure, "SELECT * FROM [Survey Structure]");
  kestrine::dao::Recordset& rs = survey.structure.rs;
  rs.FindFirst("Name = ? AND Owner = ?", {Value(r.TxLine), Value(root)});
  if (rs.NoMatch())
    return db::add_structure_node_row(rs, {r.TxLine, "IPDatabase Import", root, r.TxLineNumber});
  return rs.Fields("ID").value().as_long();
}

}  // namespace

void read_corvel_ordinates(kestrine::dao::Recordset& ordinates, OlderWindowDefinition& w) {
  attempt([&] {
    if (ordinates.IsBOF() && ordinates.IsEOF()) {
      w.last_width = 0;
      return;
    }
    // As many slots as the table has rows, however many that is.
    std::vector<float> v;
    for (ordinates.MoveFirst(); !ordinates.IsEOF(); ordinates.MoveNext())
      v.push_back(ordinates.Fields("ordinate").value().as_single());
    w.ordinates = v;
    const auto n = static_cast<int32_t>(v.size());
    const int32_t e = n - 5;
    if (e < 1) throw std::out_of_range("Subscript out of range");
    int32_t f = 0;
    while (f < e && v[static_cast<size_t>(f)] == 0) ++f;
    w.first_width = f;
    int32_t l = f;
    while (l < e - 1 && v[static_cast<size_t>(l + 1)] != 0) ++l;
    w.last_width = l;
    w.mx_start = v[static_cast<size_t>(n - 4)];
    w.mx_end = v[static_cast<size_t>(n - 3)];
  });
}

void import_corvel_reading(db::SurveyDatabase& survey, kestrine::dao::Recordset& row,
                           const OlderMergeContext& context, db::ReadingWithTexts& r,
                           int32_t& line_node) {
  // Fields the older layout lacks start from the defaults of every imported reading,
  // not from the previous reading.
  r = db::ReadingWithTexts{};
  r.reset_measured_values(0);
  line_node = context.root_node_id;
  std::string survey_line;
  attempt([&] { survey_line = row.Fields("Readings Data Table.SurveyLine").value().as_text(); });
  apply_line_row(context.line_list, survey_line, r);
  r.UseReading = -1;
  r.UseRes = -1;
  r.UseIP = -1;
  attempt([&] {
    const Value mask = row.Fields("Mask_D").value();
    r.UseIP = !mask.is_null() && mask.as_text() == "RAW" ? -1 : 0;
  });
  r.DataMask = 0;
  r.Merged = 0;
  attempt([&] { r.ReadingDateTime = row.Fields("ReadingDateTime").value().as_double(); });
  attempt([&] { r.ReadingChannel = row.Fields("ReadingChannel").value().as_long(); });
  attempt([&] { r.Gain = row.Fields("Gain").value().as_single(); });

  // Line: N and S lines run east-west (stations at x, the line number at y), E and W
  // lines north-south; S and W numbers are negative, as the merged stations have them.
  std::string line = upper_trimmed(survey_line);
  const char last = line.empty() ? '\0' : line.back();
  double number = 0;
  if (last == 'N' || last == 'S' || last == 'E' || last == 'W') {
    number = leading_number(std::string_view(line).substr(0, line.size() - 1));
    if ((last == 'S' || last == 'W') && number != 0) number = -number;
  } else {
    number = leading_number(line);
    line += 'N';
  }
  const bool east_west = line.back() == 'N' || line.back() == 'S';
  r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = line;
  r.TxLineNumber = r.Tx2LineNumber = r.RxLineNumber = r.Rx2LineNumber = number;
  attempt([&] { r.C1 = row.Fields("C1").value().as_double(); });
  attempt([&] { r.C2 = row.Fields("C2").value().as_double(); });
  attempt([&] { r.P1 = row.Fields("P1").value().as_double(); });
  attempt([&] { r.P2 = row.Fields("P2").value().as_double(); });
  attempt([&] { line_node = find_or_add_line_node(survey, r, context.root_node_id); });
  attempt([&] { r.PlotPoint = row.Fields("Readings Data Table.PlotPoint").value().as_double(); });
  if (r.ArrayTypeName != "TEM") {
    int32_t type = -1;
    attempt([&] { type = row.Fields("SurveyType").value().as_long(); });
    const bool known = type >= 0;
    r.TxDipole = known && type != db::SurveyType::PoleDipole && type != db::SurveyType::PolePole
                     ? static_cast<float>(std::abs(r.C2 - r.C1))
                     : 0.0f;
    r.RxDipole = known && type != db::SurveyType::PolePole && type != db::SurveyType::DipolePole
                     ? static_cast<float>(std::abs(r.P2 - r.P1))
                     : 0.0f;
    r.Dipole = r.RxDipole;
  }
  attempt([&] { r.NLevel = row.Fields("Readings Data Table.NLevel").value().as_double(); });
  attempt([&] { r.ReadingSense = row.Fields("ReadingSense").value().as_long(); });

  const std::pair<double*, double> stations[] = {
      {&r.C1X, r.C1}, {&r.C2X, r.C2}, {&r.P1X, r.P1}, {&r.P2X, r.P2}};
  double* ys[] = {&r.C1Y, &r.C2Y, &r.P1Y, &r.P2Y};
  for (size_t i = 0; i < 4; ++i) {
    *stations[i].first = east_west ? stations[i].second : number;
    *ys[i] = east_west ? number : stations[i].second;
  }
  r.C1Z = r.C2Z = r.P1Z = r.P2Z = db::kNullCoord;
  r.C1Depth = r.C2Depth = r.P1Depth = r.P2Depth = 0;
  r.MapC1X = r.C1X, r.MapC1Y = r.C1Y, r.MapC2X = r.C2X, r.MapC2Y = r.C2Y;
  r.MapP1X = r.P1X, r.MapP1Y = r.P1Y, r.MapP2X = r.P2X, r.MapP2Y = r.P2Y;
  r.PlotPointX = r.MapPlotPointX = (r.C1X + r.C2X + r.P1X + r.P2X) / 4;
  r.PlotPointY = r.MapPlotPointY = (r.C1Y + r.C2Y + r.P1Y + r.P2Y) / 4;

  attempt(
      [&] { r.TransmitterCurrent = 1000 * row.Fields("TransmitterCurrent").value().as_single(); });
  attempt([&] { r.SelfPotential = row.Fields("SelfPotential").value().as_double(); });
  attempt([&] { r.SD = row.Fields("StandardDeviation").value().as_double(); });
  attempt([&] { r.RepeatCount = row.Fields("NumberCycles").value().as_long(); });
  attempt([&] { r.PrimaryVoltage = row.Fields("PrimaryVoltage").value().as_double(); });
  attempt([&] { r.ApparentResistivity = row.Fields("ApparentResistivity").value().as_double(); });
  r.ApparentResistivityError = db::kNullValue;
  attempt([&] { r.TotalChargeability = row.Fields("TotalChargeability").value().as_double(); });
  attempt([&] { r.Mx = row.Fields("Mx").value().as_double(); });
  r.MxError = db::kNullValue;
  r.TelluricAmplitude = r.RateOfDecay = r.AreaOfDecay = 0;
  r.DetrendMethod = r.TelluricMethod = -1;
  r.EMC_apply = r.EMC_nwind = 0;
  r.EMC_dt = r.EMC_ha = r.EMC_hb = r.EMC_hc = 0;
  const processing::TimeWindowSet& set = processing::current_window_set();
  r.NumSamples = set.NumWindows;
  r.SamplesPerSecond = 0;
  if (r.NumSamples > 0) {
    r.ReadingData.resize(r.NumSamples);
    for (int32_t i = 1; i <= r.NumSamples; ++i) {
      const auto k = static_cast<size_t>(i - 1);
      r.ReadingData.at(1, i) = k < set.Windows.size() ? set.Windows[k] : 0.0f;
      r.ReadingData.at(2, i) = k < set.Widths.size() ? set.Widths[k] : 0.0f;
      r.ReadingData.at(3, i) = 0;
      attempt([&] {
        const float v =
            row.Fields("M" + std::to_string(i + context.first_width - 1)).value().as_single();
        for (int c : {4, 5, 6}) r.ReadingData.at(c, i) = v;
      });
    }
    r.TimeWindows = set.ID;
    r.TimeWindowsName = set.Name;
  }
}

}  // namespace orvex::import
