#include "db/readings/reading_value_limits.h"

namespace orvex::db {

namespace {

template <class T>
struct RecordField {
  std::string_view name;
  T ReadingRecord::*member;
  // A station or horizontal coordinate (elevations and depths keep their own marks).
  bool position = false;
};

constexpr RecordField<double> kDoubleFields[] = {
    {"C1", &ReadingRecord::C1, true},
    {"C2", &ReadingRecord::C2, true},
    {"P1", &ReadingRecord::P1, true},
    {"P2", &ReadingRecord::P2, true},
    {"C1X", &ReadingRecord::C1X, true},
    {"C2X", &ReadingRecord::C2X, true},
    {"P1X", &ReadingRecord::P1X, true},
    {"P2X", &ReadingRecord::P2X, true},
    {"C1Y", &ReadingRecord::C1Y, true},
    {"C2Y", &ReadingRecord::C2Y, true},
    {"P1Y", &ReadingRecord::P1Y, true},
    {"P2Y", &ReadingRecord::P2Y, true},
    {"C1Z", &ReadingRecord::C1Z},
    {"C2Z", &ReadingRecord::C2Z},
    {"P1Z", &ReadingRecord::P1Z},
    {"P2Z", &ReadingRecord::P2Z},
    {"C1Depth", &ReadingRecord::C1Depth},
    {"C2Depth", &ReadingRecord::C2Depth},
    {"P1Depth", &ReadingRecord::P1Depth},
    {"P2Depth", &ReadingRecord::P2Depth},
    {"MapC1X", &ReadingRecord::MapC1X, true},
    {"MapC2X", &ReadingRecord::MapC2X, true},
    {"MapP1X", &ReadingRecord::MapP1X, true},
    {"MapP2X", &ReadingRecord::MapP2X, true},
    {"MapC1Y", &ReadingRecord::MapC1Y, true},
    {"MapC2Y", &ReadingRecord::MapC2Y, true},
    {"MapP1Y", &ReadingRecord::MapP1Y, true},
    {"MapP2Y", &ReadingRecord::MapP2Y, true},
    {"PlotPoint", &ReadingRecord::PlotPoint, true},
    {"NLevel", &ReadingRecord::NLevel},
    {"PseudoDepth", &ReadingRecord::PseudoDepth},
    {"PlotPointX", &ReadingRecord::PlotPointX, true},
    {"PlotPointY", &ReadingRecord::PlotPointY, true},
    {"MapPlotPointX", &ReadingRecord::MapPlotPointX, true},
    {"MapPlotPointY", &ReadingRecord::MapPlotPointY, true},
    {"MapPlotPointZ", &ReadingRecord::MapPlotPointZ},
    {"TxLineNumber", &ReadingRecord::TxLineNumber},
    {"Tx2LineNumber", &ReadingRecord::Tx2LineNumber},
    {"RxLineNumber", &ReadingRecord::RxLineNumber},
    {"Rx2LineNumber", &ReadingRecord::Rx2LineNumber},
    {"SelfPotential", &ReadingRecord::SelfPotential},
    {"PrimaryVoltage", &ReadingRecord::PrimaryVoltage},
    {"GeometricFactor", &ReadingRecord::GeometricFactor},
    {"ApparentResistivity", &ReadingRecord::ApparentResistivity},
    {"ApparentResistivityError", &ReadingRecord::ApparentResistivityError},
    {"ModelVoltage", &ReadingRecord::ModelVoltage},
    {"ApparentResistivityModel", &ReadingRecord::ApparentResistivityModel},
    {"Mx", &ReadingRecord::Mx},
    {"MxError", &ReadingRecord::MxError},
    {"MxModel", &ReadingRecord::MxModel},
    {"TotalChargeability", &ReadingRecord::TotalChargeability},
    {"SD", &ReadingRecord::SD},
    {"TelluricAmplitude", &ReadingRecord::TelluricAmplitude},
    {"RateOfDecay", &ReadingRecord::RateOfDecay},
    {"AreaOfDecay", &ReadingRecord::AreaOfDecay},
    {"ContactResistance", &ReadingRecord::ContactResistance},
    {"UNIXTime", &ReadingRecord::UNIXTime},
};

constexpr RecordField<float> kSingleFields[] = {
    {"OnTime", &ReadingRecord::OnTime},
    {"Gain", &ReadingRecord::Gain},
    {"SamplesPerSecond", &ReadingRecord::SamplesPerSecond},
    {"RampWidth", &ReadingRecord::RampWidth},
    {"Dipole", &ReadingRecord::Dipole},
    {"TxDipole", &ReadingRecord::TxDipole},
    {"RxDipole", &ReadingRecord::RxDipole},
    {"TransmitterCurrent", &ReadingRecord::TransmitterCurrent},
    {"MxStart", &ReadingRecord::MxStart},
    {"MxEnd", &ReadingRecord::MxEnd},
    {"Tau", &ReadingRecord::Tau},
    {"TauMultiplier", &ReadingRecord::TauMultiplier},
    {"TauOffset", &ReadingRecord::TauOffset},
    {"EMC_dt", &ReadingRecord::EMC_dt},
    {"EMC_ha", &ReadingRecord::EMC_ha},
    {"EMC_hb", &ReadingRecord::EMC_hb},
    {"EMC_hc", &ReadingRecord::EMC_hc},
    {"TxXSide", &ReadingRecord::TxXSide},
    {"TxYSide", &ReadingRecord::TxYSide},
    {"TxXCentre", &ReadingRecord::TxXCentre},
    {"TxYCentre", &ReadingRecord::TxYCentre},
    {"TxFreq", &ReadingRecord::TxFreq},
    {"TxDelay", &ReadingRecord::TxDelay},
    {"TxStationOffsetX", &ReadingRecord::TxStationOffsetX},
    {"TxStationOffsetY", &ReadingRecord::TxStationOffsetY},
    {"TxStationOffsetZ", &ReadingRecord::TxStationOffsetZ},
    {"TxLoopPitch", &ReadingRecord::TxLoopPitch},
    {"TxLoopRoll", &ReadingRecord::TxLoopRoll},
    {"TxLoopAzimuth", &ReadingRecord::TxLoopAzimuth},
    {"TxLoopElevation", &ReadingRecord::TxLoopElevation},
    {"RxOffsetX", &ReadingRecord::RxOffsetX},
    {"RxOffsetY", &ReadingRecord::RxOffsetY},
    {"RxOffsetZ", &ReadingRecord::RxOffsetZ},
    {"RxElevation", &ReadingRecord::RxElevation},
    {"RxPitch", &ReadingRecord::RxPitch},
    {"RxRoll", &ReadingRecord::RxRoll},
    {"RxAzimuth", &ReadingRecord::RxAzimuth},
    {"CSEMFrequency", &ReadingRecord::CSEMFrequency},
    {"TxFourierCoefficientReal", &ReadingRecord::TxFourierCoefficientReal},
    {"TxFourierCoefficientImag", &ReadingRecord::TxFourierCoefficientImag},
};

}  // namespace

std::optional<std::string_view> unstorable_field(const ReadingRecord& record) {
  for (const auto& f : kDoubleFields)
    if (!storable_double(record.*f.member) || (f.position && !storable_position(record.*f.member)))
      return f.name;
  for (const auto& component : record.CSEMComponentValues)
    for (const double part : component)
      if (!storable_double(part)) return "CSEMComponentValues";
  for (const auto& f : kSingleFields)
    if (!storable_double(record.*f.member)) return f.name;
  if (!storable_date(record.ReadingDateTime)) return "ReadingDateTime";
  if (!storable_date(record.DateExamined)) return "DateExamined";
  if (!storable_date(record.DateEdited)) return "DateEdited";
  return std::nullopt;
}

}  // namespace orvex::db
