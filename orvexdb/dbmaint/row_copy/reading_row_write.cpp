// The write half of the reading row copy.
#include "dbmaint/row_copy/reading_row_copy.h"

#include "db/readings/array_types.h"
#include "db/readings/geometric_factor.h"
#include "db/null_values.h"
#include "db/readings/reading_row_columns.h"
#include "db/readings/reading_derived_fields.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "dbmaint/row_copy/reading_copy_state.h"
#include "geometry/pseudosection/reading_plot_point.h"

#include "text/code_page.h"

#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace orvex::dbmaint {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;
using namespace db::reading_columns;

bool is_tem(const db::ReadingWithTexts& r) { return r.ArrayTypeName == "TEM"; }

template <class T>
void write_all(Recordset& rs, const db::ReadingWithTexts& r,
               std::span<const FieldColumn<T>> columns) {
  for (const auto& c : columns) {
    if constexpr (std::is_same_v<T, int16_t>)
      rs.Fields(c.column) = Value(static_cast<int>(r.*c.field));
    else
      rs.Fields(c.column) = Value(r.*c.field);
  }
}

// A day number of 0 stands for Null.
void write_dates(Recordset& rs, const db::ReadingWithTexts& r) {
  for (const auto& c : kDates)
    rs.Fields(c.column) = r.*c.field == 0 ? Value() : Value::date(r.*c.field);
}

void write_texts(Recordset& rs, const db::ReadingWithTexts& r) {
  for (const auto& c : kTexts) {
    const std::string& text = r.*c.field;
    const bool stamp =
        std::string_view(c.column) == "ExaminedBy" || std::string_view(c.column) == "EditedBy";
    rs.Fields(c.column) = stamp && text.empty() ? Value() : Value(text);
  }
}

bool is_set_coordinate(double v) { return v > -1e30 && v != db::kNullValue; }

// P1 less the middle of C1 and C2 where all three are set; the record's own otherwise.
float derived_offset(double p1, double c1, double c2, float own) {
  if (!is_set_coordinate(p1) || !is_set_coordinate(c1) || !is_set_coordinate(c2)) return own;
  return static_cast<float>(p1 - (c1 + c2) / 2);
}

double factor_depth(const db::ReadingWithTexts& r, double depth) {
  return r.DownholeDataType != 0 ? depth : 0.0;
}

void write_decay(Recordset& rs, const db::ReadingWithTexts& r) {
  const int32_t n = r.NumSamples;
  if (n < 1) {
    rs.Fields("TimeWindows") = Value(-1);
    return;
  }
  // The caller guarantees the decay; a short one is refused rather than read past.
  if (r.ReadingData.windows() < n) throw std::out_of_range("Subscript out of range");
  kestrine::dao::Bytes& blob = reading_copy_state().decay_buffer;
  const bool time_series = r.SamplesPerSecond > 0;
  const int values = time_series ? 1 : db::DecayMatrix::kValues;
  const size_t block = static_cast<size_t>(n) * 4;
  if (blob.size() != block * values) blob.resize(block * values);
  for (int v = 1; v <= values; ++v) {
    // The record may hold more windows than the reading has; only the first n are stored.
    const std::span<const float> column = r.ReadingData.column(v).first(static_cast<size_t>(n));
    std::memcpy(blob.data() + (v - 1) * block, column.data(), block);
  }
  rs.Fields("ReadingData") = Value(blob);
  if (time_series) {
    rs.Fields("TimeWindows") = Value(0);
  } else if (r.TimeWindows > 0) {
    rs.Fields("TimeWindows") = db::survey_database().time_windows.rs.Fields("ID").value();
  } else {
    rs.Fields("TimeWindows") = Value(-1);  // its set was not found: linked to none
  }
}

void write_comment(Recordset& rs, const db::ReadingWithTexts& r) {
  const std::string bytes = kestrine::text::cp1252_from_utf8(r.Comments);
  rs.Fields("LenComments") = Value(static_cast<int>(bytes.size()));
  if (bytes.empty()) return;
  kestrine::dao::Bytes& buffer = reading_copy_state().comment_buffer;
  buffer.assign(bytes.begin(), bytes.end());
  rs.Fields("Comments") = Value(buffer);
}

}  // namespace

void write_reading_record(int32_t owner, int32_t survey_file_id, const db::ReadingWithTexts& r,
                          Recordset& rs) {
  const bool tem = is_tem(r);
  rs.Fields("Owner") = Value(owner);
  rs.Fields("SurveyFileID") = Value(survey_file_id);
  rs.Fields("SurveyType") = Value(db::array_type_code(r.ArrayTypeName));
  rs.Fields("DataType") = Value(r.DataType == db::DataType::FrequencyDomain ? 2 : 1);
  write_all<int16_t>(rs, r, kFlags);
  rs.Fields("DataMask") = Value(r.DataMask);
  // The plot-point rule below reads the downhole type from the row.
  rs.Fields("DownholeDataType") = Value(r.DownholeDataType);
  for (const auto& c : kElectrodeIds)
    rs.Fields(c.column) = Value(db::electrode_id_column_value(r.*c.field));
  write_dates(rs, r);
  write_texts(rs, r);
  write_all<int32_t>(rs, r, kIntegers);
  rs.Fields("TxLineNumber") = Value(r.TxLineNumber);
  rs.Fields("Tx2Line") = Value(r.Tx2Line);
  rs.Fields("Tx2LineNumber") = Value(r.Tx2LineNumber);
  rs.Fields("RxLineNumber") = Value(r.RxLineNumber);
  rs.Fields("Rx2Line") = Value(r.Rx2Line);
  rs.Fields("Rx2LineNumber") = Value(r.Rx2LineNumber);
  write_all<double>(rs, r, kStations);

  if (tem) {
    rs.Fields("PlotPoint") = Value(r.PlotPoint);
    rs.Fields("PseudoDepth") = Value(0.0);
    rs.Fields("NLevel") = Value(0.0);
    rs.Fields("ReadingSense") = Value(1);
    write_all<float>(rs, r, kTemSingles);
    write_all<int32_t>(rs, r, kTemIntegers);
    rs.Fields("RxArea") = Value(r.Dipole);
  } else {
    // No stored dipole: the rule derives it from the stations (a Null one it would keep,
    // and with it a Null n-level).
    rs.Fields("Dipole") = Value(0.0f);
    geometry::update_reading_plot_point(rs);  // a reading it cannot place keeps no plot point
    rs.Fields("GeometricFactor") =
        Value(db::calculate_geometric_factor({r.P1, r.RxLineNumber, factor_depth(r, r.P1Depth)},
                                             {r.P2, r.Rx2LineNumber, factor_depth(r, r.P2Depth)},
                                             {r.C1, r.TxLineNumber, factor_depth(r, r.C1Depth)},
                                             {r.C2, r.Tx2LineNumber, factor_depth(r, r.C2Depth)}));
  }

  write_all<double>(rs, r, kElectrodeCoordinates);
  write_all<double>(rs, r, kMapCoordinates);
  write_all<double>(rs, r, kPlotPointCoordinates);
  write_all<double>(rs, r, kValues);
  write_all<float>(rs, r, kSingles);
  write_all<float>(rs, r, kCsemSingles);
  rs.Fields("DetrendMethod") = Value(r.DetrendMethod);
  rs.Fields("TelluricMethod") = Value(r.TelluricMethod);
  rs.Fields("EMC_apply") = Value(r.EMC_apply == 1 ? 1 : 0);

  if (tem) {
    write_all<float>(rs, r, kRxOffsets);
  } else {
    rs.Fields("RxOffsetX") = Value(derived_offset(r.P1X, r.C1X, r.C2X, r.RxOffsetX));
    rs.Fields("RxOffsetY") = Value(derived_offset(r.P1Y, r.C1Y, r.C2Y, r.RxOffsetY));
    rs.Fields("RxOffsetZ") = Value(derived_offset(r.P1Z, r.C1Z, r.C2Z, r.RxOffsetZ));
  }
  write_decay(rs, r);
  write_comment(rs, r);
  rs.Update();
}

}  // namespace orvex::dbmaint
