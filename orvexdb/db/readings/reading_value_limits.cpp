#include "db/readings/reading_value_limits.h"

namespace orvex::db {

namespace {

template <class T>
struct RecordField {
  std::string_view name;
  T ReadingRecord::*member;
};

constexpr RecordField<double> kDoubleFields[] = {
    {"C1", &ReadingRecord::C1},
    {"C2", &ReadingRecord::C2},
    {"P1", &ReadingRecord::P1},
    {"P2", &ReadingRecord::P2},
    {"C1X", &ReadingRecord::C1X},
    {"C2X", &ReadingRecord::C2X},
    {"P1X", &ReadingRecord::P1X},
    {"P2X", &ReadingRecord::P2X},
    {"C1Y", &ReadingRecord::C1Y},
    {"C2Y", &ReadingRecord::C2Y},
    {"P1Y", &ReadingRecord::P1Y},
    {"P2Y", &ReadingRecord::P2Y},
    {"C1Z", &ReadingRecord::C1Z},
    {"C2Z", &ReadingRecord::C2Z},
    {"P1Z", &ReadingRecord::P1Z},
    {"P2Z", &ReadingRecord::P2Z},
    {"C1Depth", &ReadingRecord::C1Depth},
    {"C2Depth", &ReadingRecord::C2Depth},
    {"P1Depth", &ReadingRecord::P1Depth},
    {"P2Depth", &ReadingRecord::P2Depth},
    {"MapC1X", &ReadingRecord::MapC1X},
    {"MapC2X", &ReadingRecord::MapC2X},
    {"MapP1X", &ReadingRecord::MapP1X},
    {"MapP2X", &ReadingRecord::MapP2X},
    {"MapC1Y", &ReadingRecord::MapC1Y},
    {"MapC2Y", &ReadingRecord::MapC2Y},
    {"MapP1Y", &ReadingRecord::MapP1Y},
    {"MapP2Y", &ReadingRecord::MapP2Y},
    {"PlotPoint", &ReadingRecord::PlotPoint},
    {"NLevel", &ReadingRecord::NLevel},
    {"PseudoDepth", &ReadingRecord::PseudoDepth},
    {"PlotPointX", &ReadingRecord::PlotPointX},
    {"PlotPointY", &ReadingRecord::PlotPointY},
    {"MapPlotPointX", &ReadingRecord::MapPlotPointX},
    {"MapPlotPointY", &ReadingRecord::MapPlotPointY},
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
    if (!storable_double(record.*f.member)) return f.name;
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
