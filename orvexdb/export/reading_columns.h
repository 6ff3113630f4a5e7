// The columns of the reading rows that the line walks and the 3-D selections read on every
// row, each found by name once for the recordset: a lookup by name a field a row cost the
// walks more than their own work. A Null where a number or a text is needed ends the walk
// with the message of the named readers (export/selection/reading_fields.h).
#pragma once

#include "dao/dao.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::output {

// The four electrodes' columns stand in electrode order (C1, C2, P1, P2) within a group,
// so that `electrode(ReadingColumn::X, i)` is electrode i's X.
enum class ReadingColumn {
  C1,
  C2,
  P1,
  P2,
  C1X,
  C2X,
  P1X,
  P2X,
  C1Y,
  C2Y,
  P1Y,
  P2Y,
  C1Z,
  C2Z,
  P1Z,
  P2Z,
  C1Depth,
  C2Depth,
  P1Depth,
  P2Depth,
  C1electrodeID,
  C2electrodeID,
  P1electrodeID,
  P2electrodeID,
  MapC1X,
  MapC2X,
  MapP1X,
  MapP2X,
  MapC1Y,
  MapC2Y,
  MapP1Y,
  MapP2Y,
  TransmitterCurrent,
  PrimaryVoltage,
  ApparentResistivity,
  ApparentResistivityModel,
  ApparentResistivityError,
  TimeWindows,
  PlotPoint,
  PlotPointX,
  PlotPointY,
  MapPlotPointX,
  MapPlotPointY,
  TxLine,
  TxLineNumber,
  RxLine,
  RxLineNumber,
  Tx2Line,
  Tx2LineNumber,
  Rx2Line,
  Rx2LineNumber,
  Component,
  TxDipole,
  RxDipole,
  TxFreq,
  ReadingDateTime,
  PseudoDepth,
  NLevel,
  Dipole,
  RxOffsetX,
  RxOffsetY,
  UNIXTime,
  RepeatCount,
  DataType,
  SurveyType,
  ReadingSense,
  NumSamples,
  SamplesPerSecond,
  ReadingChannel,
  Gain,
  RampWidth,
  ReadingData,
  ReadingID,
  SD,
  SelfPotential,
  TelluricAmplitude,
  RateOfDecay,
  AreaOfDecay,
  ContactResistance,
  Tau,
  Mx,
  MxStart,
  MxEnd,
  TotalChargeability,
  MxModel,
  MxError,
  DownholeDataType,
  UseReading,
  UseRes,
  UseIP,
  DataMask,
  Owner,
  Count,
  // The groups of the electrodes' columns.
  Station = C1,
  X = C1X,
  Y = C1Y,
  Z = C1Z,
  Depth = C1Depth,
  ElectrodeID = C1electrodeID,
  MapX = MapC1X,
  MapY = MapC1Y
};

// Electrode i's column of a group (ReadingColumn::X, 2: P1X).
constexpr ReadingColumn electrode(ReadingColumn group, std::size_t i) {
  return static_cast<ReadingColumn>(static_cast<std::size_t>(group) + i);
}

// The column's name in [Readings Data Table].
std::string_view column_name(ReadingColumn c);

// The columns of one recordset, found on first use: the recordset is opened before the
// first read and not opened again while its columns are held.
class ReadingColumns {
 public:
  explicit ReadingColumns(kestrine::dao::Recordset& rs) : rs_(rs) { positions_.fill(-1); }

  // The field of the current row; a column the recordset lacks raises the error a lookup
  // by its name raises.
  kestrine::dao::Field field(ReadingColumn c) const { return rs_.Fields(index(c)); }
  // The value of the current row, without a copy: valid until the recordset moves.
  const kestrine::dao::Value& value(ReadingColumn c) const { return field(c).value_ref(); }
  // The value; a Null raises std::runtime_error naming the reading and the column.
  const kestrine::dao::Value& required(ReadingColumn c) const {
    const kestrine::dao::Value& v = value(c);
    if (v.is_null()) null_in(c);
    return v;
  }
  // The numbers are read typed, without a Value: each is what value(c).as_double() or
  // as_long() gives, raising as those raise. number() raises for a Null as required().
  double number(ReadingColumn c) const {
    double out = 0;
    if (!rs_.ReadDouble(index(c), out)) null_in(c);
    return out;
  }
  double number_or(ReadingColumn c, double null_value) const {
    double out = null_value;
    rs_.ReadDouble(index(c), out);
    return out;
  }
  // The number into `out`, or false for a Null (`out` left as it was).
  bool read(ReadingColumn c, double& out) const { return rs_.ReadDouble(index(c), out); }
  bool read(ReadingColumn c, std::int32_t& out) const { return rs_.ReadLong(index(c), out); }
  // The number, or none for a Null.
  std::optional<double> optional_number(ReadingColumn c) const {
    double out = 0;
    if (!rs_.ReadDouble(index(c), out)) return std::nullopt;
    return out;
  }
  bool is_null(ReadingColumn c) const { return field(c).is_null(); }
  // Not Null and true, as the use flags read.
  bool flag_on(ReadingColumn c) const {
    bool on = false;
    return rs_.ReadBool(index(c), on) && on;
  }
  // number() as value(c).as_single() and as_long() convert it.
  float single(ReadingColumn c) const { return to_single(number(c)); }
  // single() into `out`, or false for a Null (`out` left as it was).
  bool read(ReadingColumn c, float& out) const {
    double v = 0;
    if (!rs_.ReadDouble(index(c), v)) return false;
    out = to_single(v);
    return true;
  }
  std::int32_t whole_number(ReadingColumn c) const {
    std::int32_t out = 0;
    if (!rs_.ReadLong(index(c), out)) null_in(c);
    return out;
  }
  std::string text(ReadingColumn c) const { return required(c).as_text(); }
  // An empty text for a Null.
  std::string text_or_empty(ReadingColumn c) const {
    const kestrine::dao::Value& v = value(c);
    return v.is_null() ? std::string() : v.as_text();
  }
  // text() and text_or_empty() into `out`, in the storage it has: a row's labels cost
  // no new string each.
  void text_into(ReadingColumn c, std::string& out) const { assign_text(required(c), out); }
  void text_or_empty_into(ReadingColumn c, std::string& out) const {
    const kestrine::dao::Value& v = value(c);
    if (v.is_null())
      out.clear();
    else
      assign_text(v, out);
  }

 private:
  static float to_single(double v) {
    return kestrine::dao::Number{kestrine::dao::ValueKind::Double, 0, v}.as_single();
  }
  static void assign_text(const kestrine::dao::Value& v, std::string& out) {
    if (const std::string* text = v.text_ptr())
      out.assign(*text);
    else
      out = v.as_text();
  }
  // The column's field index in the recordset, found on first use.
  int index(ReadingColumn c) const {
    int& at = positions_[static_cast<std::size_t>(c)];
    if (at < 0) at = position_of(c);
    return at;
  }
  int position_of(ReadingColumn c) const;
  [[noreturn]] void null_in(ReadingColumn c) const;

  kestrine::dao::Recordset& rs_;
  // Where each column stands, found once: the cache changes no value read.
  mutable std::array<int, static_cast<std::size_t>(ReadingColumn::Count)> positions_{};
};

}  // namespace orvex::output
