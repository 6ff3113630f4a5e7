// The columns of [Readings Data Table] that the reading row copy moves as they stand,
// grouped by field type, with the record field each one fills. Columns with rules of
// their own (types, lines, dipoles, plot point, decay, comments) are not listed here.
#pragma once

#include "db/reading_record.h"

#include <cstdint>
#include <string>

namespace orvex::dbmaint::copy_columns {

template <class T>
struct FieldColumn {
  const char* column;
  T db::ReadingRecord::*field;
};

using R = db::ReadingRecord;

inline constexpr FieldColumn<int16_t> kFlags[] = {
    {"UseReading", &R::UseReading}, {"UseRes", &R::UseRes}, {"UseIP", &R::UseIP}};

// Electrode positions, depths and plot positions: unset is -1e32.
inline constexpr FieldColumn<double> kCoordinates[] = {{"C1X", &R::C1X},
                                                       {"C1Y", &R::C1Y},
                                                       {"C1Z", &R::C1Z},
                                                       {"C1Depth", &R::C1Depth},
                                                       {"C2X", &R::C2X},
                                                       {"C2Y", &R::C2Y},
                                                       {"C2Z", &R::C2Z},
                                                       {"C2Depth", &R::C2Depth},
                                                       {"P1X", &R::P1X},
                                                       {"P1Y", &R::P1Y},
                                                       {"P1Z", &R::P1Z},
                                                       {"P1Depth", &R::P1Depth},
                                                       {"P2X", &R::P2X},
                                                       {"P2Y", &R::P2Y},
                                                       {"P2Z", &R::P2Z},
                                                       {"P2Depth", &R::P2Depth},
                                                       {"MapC1X", &R::MapC1X},
                                                       {"MapC1Y", &R::MapC1Y},
                                                       {"MapC2X", &R::MapC2X},
                                                       {"MapC2Y", &R::MapC2Y},
                                                       {"MapP1X", &R::MapP1X},
                                                       {"MapP1Y", &R::MapP1Y},
                                                       {"MapP2X", &R::MapP2X},
                                                       {"MapP2Y", &R::MapP2Y},
                                                       {"MapPlotPointX", &R::MapPlotPointX},
                                                       {"MapPlotPointY", &R::MapPlotPointY},
                                                       {"PlotPointX", &R::PlotPointX},
                                                       {"PlotPointY", &R::PlotPointY}};

// Stations along the lines and measured or derived values: unset is -99999.
inline constexpr FieldColumn<double> kStations[] = {
    {"C1", &R::C1}, {"C2", &R::C2}, {"P1", &R::P1}, {"P2", &R::P2}};
inline constexpr FieldColumn<double> kValues[] = {
    {"SelfPotential", &R::SelfPotential},
    {"TelluricAmplitude", &R::TelluricAmplitude},
    {"RateOfDecay", &R::RateOfDecay},
    {"AreaOfDecay", &R::AreaOfDecay},
    {"SD", &R::SD},
    {"ContactResistance", &R::ContactResistance},
    {"PrimaryVoltage", &R::PrimaryVoltage},
    {"ApparentResistivity", &R::ApparentResistivity},
    {"ApparentResistivityError", &R::ApparentResistivityError},
    {"ApparentResistivityModel", &R::ApparentResistivityModel},
    {"TotalChargeability", &R::TotalChargeability},
    {"Mx", &R::Mx},
    {"MxError", &R::MxError},
    {"MxModel", &R::MxModel},
    {"UNIXTime", &R::UNIXTime}};
inline constexpr FieldColumn<float> kSingles[] = {
    {"Gain", &R::Gain},
    {"TransmitterCurrent", &R::TransmitterCurrent},
    {"Tau", &R::Tau},
    {"TauMultiplier", &R::TauMultiplier},
    {"TauOffset", &R::TauOffset},
    {"SamplesPerSecond", &R::SamplesPerSecond},
    {"EMC_dt", &R::EMC_dt},
    {"EMC_ha", &R::EMC_ha},
    {"EMC_hb", &R::EMC_hb},
    {"EMC_hc", &R::EMC_hc},
    {"MxStart", &R::MxStart},
    {"MxEnd", &R::MxEnd},
    {"TxFourierCoefficientReal", &R::TxFourierCoefficientReal},
    {"TxFourierCoefficientImag", &R::TxFourierCoefficientImag},
    {"TxLoopPitch", &R::TxLoopPitch},
    {"TxLoopRoll", &R::TxLoopRoll},
    {"TxLoopAzimuth", &R::TxLoopAzimuth},
    {"TxLoopElevation", &R::TxLoopElevation},
    {"RxElevation", &R::RxElevation},
    {"RxPitch", &R::RxPitch},
    {"RxRoll", &R::RxRoll},
    {"RxAzimuth", &R::RxAzimuth}};
inline constexpr FieldColumn<int32_t> kIntegers[] = {{"ReadingChannel", &R::ReadingChannel},
                                                     {"Merged", &R::Merged},
                                                     {"RepeatCount", &R::RepeatCount},
                                                     {"NumSamples", &R::NumSamples},
                                                     {"EMC_nwind", &R::EMC_nwind}};
inline constexpr FieldColumn<std::string> kTexts[] = {{"Component", &R::Component},
                                                      {"TxLine", &R::TxLine},
                                                      {"RxLine", &R::RxLine},
                                                      {"RxModel", &R::RxModel},
                                                      {"RxSerialNumber", &R::RxSerialNumber},
                                                      {"JobNumber", &R::JobNumber},
                                                      {"Operator", &R::Operator},
                                                      {"Units", &R::Units},
                                                      {"ExaminedBy", &R::ExaminedBy},
                                                      {"EditedBy", &R::EditedBy}};
// Day numbers; 0 stands for Null.
inline constexpr FieldColumn<double> kDates[] = {{"ReadingDateTime", &R::ReadingDateTime},
                                                 {"DateExamined", &R::DateExamined},
                                                 {"DateEdited", &R::DateEdited}};

// The loop and station-offset values of TEM readings (the receiver area is RxArea, kept
// in the record's Dipole).
inline constexpr FieldColumn<float> kTemSingles[] = {{"TxXSide", &R::TxXSide},
                                                     {"TxYSide", &R::TxYSide},
                                                     {"TxXCentre", &R::TxXCentre},
                                                     {"TxYCentre", &R::TxYCentre},
                                                     {"TxFreq", &R::TxFreq},
                                                     {"TxDelay", &R::TxDelay},
                                                     {"RampWidth", &R::RampWidth},
                                                     {"TxStationOffsetX", &R::TxStationOffsetX},
                                                     {"TxStationOffsetY", &R::TxStationOffsetY},
                                                     {"TxStationOffsetZ", &R::TxStationOffsetZ}};
inline constexpr FieldColumn<int32_t> kTemIntegers[] = {
    {"TxTurns", &R::TxTurns}, {"TxID", &R::TxID}, {"RxID", &R::RxID}};

// Receiver offsets: a TEM reading's own; derived for other readings where the electrode
// coordinates allow.
inline constexpr FieldColumn<float> kRxOffsets[] = {
    {"RxOffsetX", &R::RxOffsetX}, {"RxOffsetY", &R::RxOffsetY}, {"RxOffsetZ", &R::RxOffsetZ}};

// Electrode identifiers, held as doubles in the record.
inline constexpr FieldColumn<double> kElectrodeIds[] = {{"C1electrodeID", &R::C1electrodeID},
                                                        {"C2electrodeID", &R::C2electrodeID},
                                                        {"P1electrodeID", &R::P1electrodeID},
                                                        {"P2electrodeID", &R::P2electrodeID}};

inline bool is_tem(const db::ReadingRecord& r) { return r.ArrayTypeName == "TEM"; }

}  // namespace orvex::dbmaint::copy_columns
