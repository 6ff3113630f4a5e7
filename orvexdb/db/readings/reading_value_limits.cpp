#include "db/readings/reading_value_limits.h"

#include "db/readings/reading_row_columns.h"
#include "db/schema/readings_table_columns.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace orvex::db {

namespace {

template <class T>
struct RecordField {
  std::string_view name;
  T ReadingWithTexts::*member;
  // A station or horizontal coordinate (elevations and depths keep their own marks).
  bool position = false;
};

constexpr RecordField<double> kDoubleFields[] = {
    {"C1", &ReadingWithTexts::C1, true},
    {"C2", &ReadingWithTexts::C2, true},
    {"P1", &ReadingWithTexts::P1, true},
    {"P2", &ReadingWithTexts::P2, true},
    {"C1X", &ReadingWithTexts::C1X, true},
    {"C2X", &ReadingWithTexts::C2X, true},
    {"P1X", &ReadingWithTexts::P1X, true},
    {"P2X", &ReadingWithTexts::P2X, true},
    {"C1Y", &ReadingWithTexts::C1Y, true},
    {"C2Y", &ReadingWithTexts::C2Y, true},
    {"P1Y", &ReadingWithTexts::P1Y, true},
    {"P2Y", &ReadingWithTexts::P2Y, true},
    {"C1Z", &ReadingWithTexts::C1Z},
    {"C2Z", &ReadingWithTexts::C2Z},
    {"P1Z", &ReadingWithTexts::P1Z},
    {"P2Z", &ReadingWithTexts::P2Z},
    {"C1Depth", &ReadingWithTexts::C1Depth},
    {"C2Depth", &ReadingWithTexts::C2Depth},
    {"P1Depth", &ReadingWithTexts::P1Depth},
    {"P2Depth", &ReadingWithTexts::P2Depth},
    {"MapC1X", &ReadingWithTexts::MapC1X, true},
    {"MapC2X", &ReadingWithTexts::MapC2X, true},
    {"MapP1X", &ReadingWithTexts::MapP1X, true},
    {"MapP2X", &ReadingWithTexts::MapP2X, true},
    {"MapC1Y", &ReadingWithTexts::MapC1Y, true},
    {"MapC2Y", &ReadingWithTexts::MapC2Y, true},
    {"MapP1Y", &ReadingWithTexts::MapP1Y, true},
    {"MapP2Y", &ReadingWithTexts::MapP2Y, true},
    {"PlotPoint", &ReadingWithTexts::PlotPoint, true},
    {"NLevel", &ReadingWithTexts::NLevel},
    {"PseudoDepth", &ReadingWithTexts::PseudoDepth},
    {"PlotPointX", &ReadingWithTexts::PlotPointX, true},
    {"PlotPointY", &ReadingWithTexts::PlotPointY, true},
    {"MapPlotPointX", &ReadingWithTexts::MapPlotPointX, true},
    {"MapPlotPointY", &ReadingWithTexts::MapPlotPointY, true},
    {"MapPlotPointZ", &ReadingWithTexts::MapPlotPointZ},
    {"TxLineNumber", &ReadingWithTexts::TxLineNumber},
    {"Tx2LineNumber", &ReadingWithTexts::Tx2LineNumber},
    {"RxLineNumber", &ReadingWithTexts::RxLineNumber},
    {"Rx2LineNumber", &ReadingWithTexts::Rx2LineNumber},
    {"SelfPotential", &ReadingWithTexts::SelfPotential},
    {"PrimaryVoltage", &ReadingWithTexts::PrimaryVoltage},
    {"GeometricFactor", &ReadingWithTexts::GeometricFactor},
    {"ApparentResistivity", &ReadingWithTexts::ApparentResistivity},
    {"ApparentResistivityError", &ReadingWithTexts::ApparentResistivityError},
    {"ModelVoltage", &ReadingWithTexts::ModelVoltage},
    {"ApparentResistivityModel", &ReadingWithTexts::ApparentResistivityModel},
    {"Mx", &ReadingWithTexts::Mx},
    {"MxError", &ReadingWithTexts::MxError},
    {"MxModel", &ReadingWithTexts::MxModel},
    {"TotalChargeability", &ReadingWithTexts::TotalChargeability},
    {"SD", &ReadingWithTexts::SD},
    {"TelluricAmplitude", &ReadingWithTexts::TelluricAmplitude},
    {"RateOfDecay", &ReadingWithTexts::RateOfDecay},
    {"AreaOfDecay", &ReadingWithTexts::AreaOfDecay},
    {"ContactResistance", &ReadingWithTexts::ContactResistance},
    {"UNIXTime", &ReadingWithTexts::UNIXTime},
};

constexpr RecordField<float> kSingleFields[] = {
    {"OnTime", &ReadingWithTexts::OnTime},
    {"Gain", &ReadingWithTexts::Gain},
    {"SamplesPerSecond", &ReadingWithTexts::SamplesPerSecond},
    {"RampWidth", &ReadingWithTexts::RampWidth},
    {"Dipole", &ReadingWithTexts::Dipole},
    {"TxDipole", &ReadingWithTexts::TxDipole},
    {"RxDipole", &ReadingWithTexts::RxDipole},
    {"TransmitterCurrent", &ReadingWithTexts::TransmitterCurrent},
    {"MxStart", &ReadingWithTexts::MxStart},
    {"MxEnd", &ReadingWithTexts::MxEnd},
    {"Tau", &ReadingWithTexts::Tau},
    {"TauMultiplier", &ReadingWithTexts::TauMultiplier},
    {"TauOffset", &ReadingWithTexts::TauOffset},
    {"EMC_dt", &ReadingWithTexts::EMC_dt},
    {"EMC_ha", &ReadingWithTexts::EMC_ha},
    {"EMC_hb", &ReadingWithTexts::EMC_hb},
    {"EMC_hc", &ReadingWithTexts::EMC_hc},
    {"TxXSide", &ReadingWithTexts::TxXSide},
    {"TxYSide", &ReadingWithTexts::TxYSide},
    {"TxXCentre", &ReadingWithTexts::TxXCentre},
    {"TxYCentre", &ReadingWithTexts::TxYCentre},
    {"TxFreq", &ReadingWithTexts::TxFreq},
    {"TxDelay", &ReadingWithTexts::TxDelay},
    {"TxStationOffsetX", &ReadingWithTexts::TxStationOffsetX},
    {"TxStationOffsetY", &ReadingWithTexts::TxStationOffsetY},
    {"TxStationOffsetZ", &ReadingWithTexts::TxStationOffsetZ},
    {"TxLoopPitch", &ReadingWithTexts::TxLoopPitch},
    {"TxLoopRoll", &ReadingWithTexts::TxLoopRoll},
    {"TxLoopAzimuth", &ReadingWithTexts::TxLoopAzimuth},
    {"TxLoopElevation", &ReadingWithTexts::TxLoopElevation},
    {"RxOffsetX", &ReadingWithTexts::RxOffsetX},
    {"RxOffsetY", &ReadingWithTexts::RxOffsetY},
    {"RxOffsetZ", &ReadingWithTexts::RxOffsetZ},
    {"RxElevation", &ReadingWithTexts::RxElevation},
    {"RxPitch", &ReadingWithTexts::RxPitch},
    {"RxRoll", &ReadingWithTexts::RxRoll},
    {"RxAzimuth", &ReadingWithTexts::RxAzimuth},
    {"CSEMFrequency", &ReadingWithTexts::CSEMFrequency},
    {"TxFourierCoefficientReal", &ReadingWithTexts::TxFourierCoefficientReal},
    {"TxFourierCoefficientImag", &ReadingWithTexts::TxFourierCoefficientImag},
};

// Which of the record's Double fields the readings table keeps in a Single column, as
// its definition says: a finite value beyond the largest single cannot be written there.
const std::array<bool, std::size(kDoubleFields)>& single_columns() {
  static const std::array<bool, std::size(kDoubleFields)> singles = [] {
    std::array<bool, std::size(kDoubleFields)> is_single{};
    const auto columns = readings_table_columns();
    for (std::size_t i = 0; i < is_single.size(); ++i) {
      const auto column = std::find_if(columns.begin(), columns.end(), [&](const auto& c) {
        return c.name == kDoubleFields[i].name;
      });
      is_single[i] = column != columns.end() && column->type == "SINGLE";
    }
    return is_single;
  }();
  return singles;
}

}  // namespace

std::optional<std::string_view> unstorable_field(const ReadingWithTexts& record) {
  const auto& singles = single_columns();
  for (std::size_t i = 0; i < std::size(kDoubleFields); ++i) {
    const auto& f = kDoubleFields[i];
    const double v = record.*f.member;
    if (!storable_double(v) || (f.position && !storable_position(v)) ||
        (singles[i] && !storable_single(v)))
      return f.name;
  }
  for (const auto& component : record.CSEMComponentValues)
    for (const double part : component)
      if (!storable_double(part)) return "CSEMComponentValues";
  for (const auto& f : kSingleFields)
    if (!storable_double(record.*f.member)) return f.name;
  for (const auto& c : reading_columns::kDates)
    if (!storable_date(record.*c.field)) return c.column;
  return std::nullopt;
}

}  // namespace orvex::db
